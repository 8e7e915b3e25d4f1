// The player's gun: firing, bolt, reload, zoom, sway, kick, lock-on and its overlay.
#include "combat/Gun.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include "platform/gui/GuiTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The one second default matters: the bolt timings below are worked out from it.
std::shared_ptr<AnimationClip> animClip(std::string name, float length = 1) {
    return std::make_shared<AnimationClip>(std::move(name), length);
}

// Opaque white, four bytes a pixel, so 40 by 20 takes 3200 bytes. The tests recognise a picture by
// its pointer, which makes the content irrelevant.
std::shared_ptr<Texture> picture(int w, int h) {
    return Texture::fromPixels(w, h,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

// Builds a player carrying a camera that carries the rifle, and lets each test arm it and step the
// world by hand. The tests follow the gun through gunState: 0 is ready, 1 follows a shot, 2 works
// the bolt, 3 is a reload asked for and 4 a reload running. AmmoIn is the cartridge in the chamber
// and Clip the magazine behind it, so a shot empties the chamber and the bolt then takes one from
// the magazine. Overlay tests record the drawn quads and compare them with positions worked out
// for the window size.
class GunTest : public ::testing::Test {
protected:
    GunTest() {
        // Overlay positions are computed from this size; setting it here also undoes a size left
        // by an earlier test.
        Screen::setSize(1280, 720);
        player = &world.spawn("Player");
        motor = &player->addComponent<FirstPersonController>();
        // The name matters: the lock marker is drawn while the camera is called this and stops
        // when the object is renamed.
        camObject = &world.spawn("FPSCamera", &player->transform());
        camera = &camObject->addComponent<Camera>();
        // The view that zooming starts from and that deselecting has to restore.
        camera->fieldOfView = 60;
        gunObject = &world.spawn("Rifle", &camObject->transform());
        gunObject->transform().setLocalPosition({0.2f, -0.2f, 0.5f});
        anim = &gunObject->addComponent<Animation>();
        // The animations must exist under these names before the gun is added, since its states
        // play them.
        for (const char* n : {"Idle", "Shoot", "Bolt", "Reload"})
            anim->addClip(animClip(n));
        // The template that shots copy. Its own name lacks the (Clone) suffix, so it never counts
        // as a shot.
        bullet = &world.spawn("Bullet");
        auto& body = bullet->addComponent<Rigidbody>();
        // Keeps an unpushed projectile at rest, which the FORWARD case relies on.
        body.useGravity = false;
        bullet->transform().setPosition({0, -100, 0});
    }
    ~GunTest() override {
        // These statics outlive the test. Resetting them here also covers tests that an ASSERT
        // ends before their own clean-up lines.
        Global::totalBulletShot = 0;
        Global::isPause = false;
        Global::isGameOver = false;
        Global::isSuccess = false;
        // The recording renderers are locals of the test bodies and already destroyed by now; the
        // static pointer must not keep referring to one.
        Renderer::setCurrent(nullptr);
    }
    // The gun is added last so a test can set its scene values first.
    Gun& arm() {
        gun = &gunObject->addComponent<Gun>();
        gun->Bullets = bullet;
        gun->NormalCamera = camera;
        return *gun;
    }
    // Counts live shots; those already marked for removal are skipped although they may still be
    // in the scene list.
    int clones() {
        int n = 0;
        for (const auto& o : world.scene().objects())
            n += o->name() == "Bullet(Clone)" && !o->destroyPending();
        return n;
    }
    // Frames until the gun is ready with a chambered cartridge (bounded).
    void untilReady() {
        // The limit keeps a stuck gun from hanging the run. Reaching it is not reported here, so
        // the caller's own checks have to reveal it.
        for (int i = 0; i < 500 && !(gun->gunState == 0 && gun->AmmoIn == 1); ++i)
            world.step();
    }

    // Declared before the pointers because it owns what they refer to.
    TestWorld world;
    SceneObject* player = nullptr;
    FirstPersonController* motor = nullptr;
    SceneObject* camObject = nullptr;
    Camera* camera = nullptr;
    SceneObject* gunObject = nullptr;
    Animation* anim = nullptr;
    SceneObject* bullet = nullptr;
    // Null until arm() runs; tests that loop over cases use this to arm just once.
    Gun* gun = nullptr;
};

// Adds the gun without arm() to look at it before its first frame. The rest height of -0.2 is
// lowered by 1, giving -1.2, while the controller is looked up only once a frame has run.
TEST_F(GunTest, CreationCopiesTheStartingValuesAndFindsTheController) {
    Gun& g = gunObject->addComponent<Gun>();
    EXPECT_EQ(g.BulletNum, 1);
    EXPECT_EQ(g.ClipSize, 30);
    EXPECT_EQ(g.AmmoPack, 90);
    EXPECT_FLOAT_EQ(g.transform().localPosition().y, -1.2f);  // starts low, rises into place
    world.step();
    EXPECT_EQ(g.FPSmotor.get(), motor);
}

TEST_F(GunTest, BoltGunFiresOncePerCycleAndWorksTheBolt) {
    arm();
    world.run(0.3f);  // past the first fire interval
    // Cleared after the warm-up so that the count below belongs to this test's shots.
    Global::totalBulletShot = 0;
    gun->Shoot();
    EXPECT_EQ(clones(), 1);
    EXPECT_EQ(Global::totalBulletShot, 1);  // the mission counts the player's shots
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_GT(motor->viewKick(), 0);  // the shot kicked the view

    // Held trigger during cooldown and bolt: nothing more leaves the barrel.
    std::vector<int> states{gun->gunState};
    bool boltPlayed = false;
    // Ends as soon as the gun is ready with a full chamber, before another Shoot could fire. The
    // trigger is therefore pulled in every frame of the cycle but never at the moment it would
    // work.
    for (int i = 0; i < 200 && !(gun->gunState == 0 && gun->AmmoIn == 1); ++i) {
        gun->Shoot();
        world.step();
        // Records changes only, so the list gives the order of the states whatever number of
        // frames each one lasts.
        if (states.back() != gun->gunState) states.push_back(gun->gunState);
        boltPlayed |= anim->isPlaying("Bolt");
    }
    EXPECT_EQ(clones(), 1);
    // After the cooldown the gun passes through 0 with an empty chamber, and that is what starts
    // the bolt. State 0 alone therefore does not mean it can fire; AmmoIn has to be 1 as well.
    EXPECT_EQ(states, (std::vector<int>{1, 0, 2, 0}));
    EXPECT_TRUE(boltPlayed);
    // The shot used the chambered cartridge; the bolt then took the next one from the 30 in the
    // magazine.
    EXPECT_EQ(gun->Clip, 29);
    // Cooldown 0.8 s plus at least 0.9 of the 1 s bolt.
    EXPECT_GT(Time::time(), 0.8f + 0.9f);
    gun->Shoot();
    EXPECT_EQ(clones(), 2);
    EXPECT_EQ(Global::totalBulletShot, 2);  // pulls that fired nothing do not count
    Global::totalBulletShot = 0;
}

TEST_F(GunTest, BoltEjectsTheCaseOncePastBoltTime) {
    arm();
    SceneObject& shell = world.spawn("Case");
    // Parked far below the scene, and like the bullet template not counted, because its name has
    // no (Clone) suffix.
    shell.transform().setPosition({0, -200, 0});
    SceneObject& spawnPoint = world.spawn("CaseSpawn", &gunObject->transform());
    gun->Shell = &shell;
    gun->ShellSpawn = &spawnPoint.transform();
    world.run(0.3f);  // past the first fire interval
    gun->Shoot();
    auto cases = [&] {
        int n = 0;
        for (const auto& o : world.scene().objects())
            n += o->name() == "Case(Clone)" && !o->destroyPending();
        return n;
    };
    // Runs through the cooldown up to the start of the bolt, where no case may have been thrown
    // out yet.
    for (int i = 0; i < 200 && gun->gunState != 2; ++i)
        world.step();
    EXPECT_EQ(cases(), 0);
    float ejectedAt = -1;
    for (int i = 0; i < 200 && gun->gunState == 2; ++i) {
        world.step();
        // Notes the bolt's progress, as a fraction of its clip, in the first frame that shows a
        // case; -1 stands for none seen so far.
        if (ejectedAt < 0 && cases() == 1) ejectedAt = anim->state("Bolt")->normalizedTime();
    }
    EXPECT_GT(ejectedAt, gun->BoltTime);
    // The bolt may finish from 0.9 of its clip on, so the case has to be out before that.
    EXPECT_LT(ejectedAt, 0.9f);
    // The state lasts many frames beyond BoltTime, yet a single case comes out.
    EXPECT_EQ(cases(), 1);
}

// FORWARD only places and aims the projectile, leaving its velocity at zero; RIGIDBODY also pushes
// it. Both must point along the turned camera.
TEST_F(GunTest, ProjectilesLeaveAlongTheAimWithTheirForce) {
    struct Case {
        Gun::SHOOT_TYPE type;
        bool pushed;
    };
    for (Case c : {Case{Gun::SHOOT_TYPE::FORWARD, false}, Case{Gun::SHOOT_TYPE::RIGIDBODY, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        camObject->transform().setRotation(Quaternion::euler(0, 90, 0));  // aiming along +x
        if (!gun) arm();
        gun->shootType = c.type;
        untilReady();
        // untilReady looks at state and chamber, not at the clock. The extra frames leave room for
        // the fire interval and for the gun to take up the turned aim.
        world.step(20);
        gun->Shoot();
        SceneObject* shot = nullptr;
        for (const auto& o : world.scene().objects())
            if (o->name() == "Bullet(Clone)" && !o->destroyPending()) shot = o.get();
        ASSERT_NE(shot, nullptr);
        EXPECT_NEAR(shot->transform().forward().x, 1, 1e-3);  // the gun is held along the aim
        // The velocity is read after a step, so that a force applied by the shot has been turned
        // into motion.
        world.step();
        const Vector3 v = shot->getComponent<Rigidbody>()->velocity();
        if (c.pushed)
            EXPECT_GT(v.x, 1);
        else
            EXPECT_NEAR(v.magnitude(), 0, 1e-4);
        // Removes this shot so that the search in the second pass can find only the new one.
        destroy(*shot);
        world.step();
    }
}

TEST_F(GunTest, ClonesAreRemovedAfterTheirLifetime) {
    arm().LifeTimeBullet = 1;
    world.run(0.3f);  // past the first fire interval
    gun->Shoot();
    world.run(0.9f);
    EXPECT_EQ(clones(), 1);
    world.run(0.2f);
    EXPECT_EQ(clones(), 0);
}

// The magazine stops at zero instead of going negative: with 2 cartridges and a BulletNum of 3,
// three projectiles still leave and Clip becomes 0. With an empty magazine the chambered cartridge
// is fired and the gun goes to state 1, so a later pull does nothing.
TEST_F(GunTest, SemiAutomaticUsesBulletNumCartridgesPerShot) {
    struct Case {
        int clip;
        int bullets;
        int clipAfter;
        int stateAfter;
    };
    for (Case c : {Case{30, 3, 27, 0}, Case{2, 3, 0, 0}, Case{0, 1, 0, 1}}) {
        SCOPED_TRACE(c.clip);
        SceneObject& o = world.spawn("Semi", &camObject->transform());
        o.addComponent<Animation>().addClip(animClip("Shoot"));
        Gun& g = o.addComponent<Gun>();
        g.Bullets = bullet;
        g.NormalCamera = camera;
        g.SemiAuto = true;
        world.run(0.3f);
        g.Clip = c.clip;
        g.BulletNum = c.bullets;
        // Shots of the earlier cases may still be in the world, so the checks compare with this
        // starting count.
        const int before = clones();
        g.Shoot();
        EXPECT_EQ(clones() - before, c.bullets);
        EXPECT_EQ(g.Clip, c.clipAfter);
        EXPECT_EQ(g.gunState, c.stateAfter);
        // Every FireRate the next shot is allowed while cartridges are left.
        world.run(0.1f);
        // Only 0.1 s after the shot and still within the interval, so nothing may be added. The
        // next pull comes at 0.22 s and succeeds.
        g.Shoot();
        EXPECT_EQ(clones() - before, c.bullets);
        world.run(0.12f);
        g.Shoot();
        EXPECT_EQ(clones() - before, c.stateAfter == 0 ? 2 * c.bullets : c.bullets);
        // Takes this case's gun out of play before the next one is added under the same camera.
        o.setActive(false);
    }
}

// A refill moves at most what the reserve holds: 90 gives 30 and keeps 60, while 10 gives 10 and
// keeps none. With infinite ammunition the magazine fills and the reserve stays at 90.
TEST_F(GunTest, ReloadRefillsFromTheReserve) {
    struct Case {
        bool infinity;
        int pack;
        int clipAfter;
        int packAfter;
        int stateAfter;
    };
    const Case cases[] = {
        {true, 90, 30, 90, 0},
        {false, 90, 30, 60, 0},
        {false, 10, 10, 0, 0},
        {false, 0, 0, 0, 3},  // no reserve: the request stays pending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.infinity << " " << c.pack);
        SceneObject& o = world.spawn("Gun", &camObject->transform());
        Animation& a = o.addComponent<Animation>();
        for (const char* n : {"Idle", "Shoot", "Bolt", "Reload"})
            a.addClip(animClip(n));
        Gun& g = o.addComponent<Gun>();
        g.InfinityAmmo = c.infinity;
        // The first frame runs before the case's values are set, so that start-up cannot overwrite
        // them.
        world.step();
        g.AmmoPack = c.pack;
        g.Clip = 0;
        g.Reload();
        // Reload only files the request; the next frame starts the animation, provided there is
        // something to load.
        EXPECT_EQ(g.gunState, 3);
        world.step();
        if (c.stateAfter == 0) {
            EXPECT_EQ(g.gunState, 4);
            EXPECT_TRUE(a.isPlaying("Reload"));
        }
        // The refill completes within this time although the Reload clip lasts a second. The
        // chamber was never emptied, so no bolt follows and Clip keeps its full count.
        world.run(0.6f);
        EXPECT_EQ(g.gunState, c.stateAfter);
        EXPECT_EQ(g.Clip, c.clipAfter);
        EXPECT_EQ(g.AmmoPack, c.packAfter);
        o.setActive(false);
    }
}

TEST_F(GunTest, EmptyGunClicksOncePerFireRate) {
    // The source sits on the gun's object before the gun is added, and the click is expected to
    // play through it.
    auto& source = gunObject->addComponent<AudioSource>();
    arm();
    gun->SoundOutOfAmonation = AudioClip::fromSamples("click", std::vector<float>(1000), 1, 1000);
    gun->InfinityAmmo = false;
    world.step();
    // Reserve, magazine and chamber are all emptied. With a cartridge left in the chamber the pull
    // would fire instead of click.
    gun->AmmoPack = 0;
    gun->Clip = 0;
    gun->AmmoIn = 0;
    world.step();
    ASSERT_EQ(gun->gunState, 3);  // nothing to reload with
    world.run(0.3f);
    Global::totalBulletShot = 0;
    gun->Shoot();
    // The click stamps the same timer as a shot would, and this is what limits it to one per
    // interval.
    const float clicked = gun->timefire;
    EXPECT_FLOAT_EQ(clicked, Time::time());
    EXPECT_TRUE(source.isPlaying());
    world.step();  // inside the fire interval
    gun->Shoot();
    EXPECT_FLOAT_EQ(gun->timefire, clicked);
    EXPECT_EQ(clones(), 0);
    EXPECT_EQ(Global::totalBulletShot, 0);  // a click is no shot
}

// The chambered cartridge still fires with an empty magazine. Afterwards the gun reloads by
// itself, then works the bolt because a reload fills only the magazine: 30 loaded, one chambered,
// 29 left.
TEST_F(GunTest, EmptyMagazineReloadsThenWorksTheBolt) {
    arm();
    world.run(0.3f);
    gun->Clip = 0;
    gun->Shoot();
    std::vector<int> states{gun->gunState};
    for (int i = 0; i < 300 && !(gun->gunState == 0 && gun->AmmoIn == 1); ++i) {
        world.step();
        if (states.back() != gun->gunState) states.push_back(gun->gunState);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 0, 3, 4, 0, 2, 0}));
    EXPECT_EQ(gun->Clip, 29);
}

// Only the sign of the delta counts, one step per call: 5 moves from 0 to 1 and -3 moves from 2 to
// 1. Zero counts as a step down, here from 1 to 0, and both ends of the list hold.
TEST_F(GunTest, ZoomStepsStayInsideTheList) {
    arm().ZoomFOVLists = {40, 20, 10};
    world.step();
    struct Step {
        int delta;
        int index;
    };
    for (Step s : {Step{5, 1}, Step{1, 2}, Step{1, 2}, Step{-3, 1}, Step{0, 0}, Step{-1, 0}}) {
        gun->ZoomDelta(s.delta);
        EXPECT_EQ(gun->IndexZoom, s.index) << s.delta;
    }
    gun->SetActive(false);
    // A deselected gun ignores the wheel; deselecting had already put the index back to 0.
    gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 0);
}

TEST_F(GunTest, ZoomApproachesTheStepFieldOfViewAndSlowsTheLook) {
    arm().ZoomFOVLists = {40, 20};
    world.step();
    gun->Zoom();
    gun->ZoomDelta(1);
    // Each frame closes a tenth of the remaining gap. From 60 to 20 the gap of 40 shrinks by 0.9
    // to the power of 100, to about 0.001, which is inside the tolerance.
    world.step(100);
    EXPECT_NEAR(camera->fieldOfView, 20, 0.01);
    // The look slows in proportion to the field of view: a normal sensitivity of 1 at 20 degrees
    // gives 0.016 * 20 = 0.32.
    EXPECT_FLOAT_EQ(gun->MouseSensitiveZoom, 1 * 0.16f / 10 * 20);
    EXPECT_FLOAT_EQ(motor->sensitivityX, gun->MouseSensitiveZoom);
    EXPECT_TRUE(motor->scopeNoise);
    EXPECT_FALSE(motor->gunVisible());

    gun->Zoom();
    world.step();
    EXPECT_NEAR(camera->fieldOfView, 20 + (60 - 20) / 10.0f, 0.01);  // a tenth of the way back
    EXPECT_FLOAT_EQ(motor->sensitivityX, 1);
    EXPECT_TRUE(motor->gunVisible());

    // Hiding is the default, as the check while zoomed above shows; switched off, the gun stays in
    // view during the next zoom.
    gun->HideGunWhileZooming = false;
    gun->Zoom();
    world.step();
    EXPECT_TRUE(motor->gunVisible());
}

// With an empty list there is no step to aim for, so the camera keeps its 60 degrees and the zoom
// sensitivity is not recomputed.
TEST_F(GunTest, ZoomWithoutStepsLeavesTheViewAlone) {
    arm();
    world.step();
    gun->Zoom();
    world.step(10);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(gun->MouseSensitiveZoom, 0.5f);
}

// Zooming out normally takes many frames. Deselecting must not wait for them, since the object
// goes inactive, so all of this is checked without a step in between.
TEST_F(GunTest, DeselectingRestoresTheViewAtOnce) {
    arm().ZoomFOVLists = {30, 15};
    world.step();
    gun->Zoom();
    gun->ZoomDelta(1);
    world.step(50);
    gun->SetActive(false);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    EXPECT_FALSE(gunObject->activeSelf());
    gun->Shoot();
    EXPECT_EQ(clones(), 0);
}

// The holder is given the object, not the component, which is why it can be filled before the gun
// has been added.
TEST_F(GunTest, HolderSelectsAndDrivesTheGun) {
    auto& holder = player->addComponent<WeaponHolder>();
    holder.guns = {gunObject};
    arm().ZoomFOVLists = {30, 15};
    world.step();
    holder.zoom();
    holder.zoomStep(1);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 1);
    // Hiding goes through the same deselection as SetActive(false), so the zoom ends with it;
    // selecting again does not bring it back.
    holder.hideAll();
    EXPECT_FALSE(gun->Active);
    EXPECT_FALSE(gun->Zooming);
    holder.select(0);
    EXPECT_TRUE(gun->Active);
    world.run(0.3f);
    holder.shoot();
    EXPECT_EQ(clones(), 1);
}

// The gun is created a metre below its rest pose, and one frame is not enough to lift it; after
// four seconds only the bob separates it from positionTemp and rotationTemp.
TEST_F(GunTest, SwaySettlesToTheRestPose) {
    arm();
    world.step();
    EXPECT_LT(gun->transform().localPosition().y, -1);
    world.run(4);
    // Standing still leaves only the small idle bob.
    const Vector3 off = gun->transform().localPosition() - gun->positionTemp;
    EXPECT_LT(off.magnitude(), 0.05f);
    EXPECT_LT(Quaternion::angle(gun->transform().localRotation(), gun->rotationTemp), 0.5f);
}

TEST_F(GunTest, LockOnPicksTheNearestTargetInFront) {
    arm().Seeker = true;
    SceneObject& far = world.spawn("Far");
    far.setTag("Enemy");
    far.transform().setPosition({0, 0, 150});
    SceneObject& near = world.spawn("Near");
    near.setTag("Enemy");
    near.transform().setPosition({0, 0, 60});
    // Closer than both others at 20 m but behind the camera, so distance alone would choose
    // wrongly.
    SceneObject& behind = world.spawn("Behind");
    behind.setTag("Enemy");
    behind.transform().setPosition({0, 0, -20});
    world.run(2.1f);  // past the lock delay
    EXPECT_TRUE(gun->locked);
    EXPECT_EQ(gun->target.get(), &near);

    // A destroyed target keeps the lock until it is released.
    destroy(near);
    // The reference empties with its object, but locked is a separate flag and stays set until
    // UnlockObject clears it.
    world.step(5);
    EXPECT_TRUE(gun->locked);
    EXPECT_EQ(gun->target.get(), nullptr);

    gun->UnlockObject();
    // Releasing starts the delay afresh. One second is too short for a new lock, and with a
    // further 1.1 s the remaining enemy at 150 m is picked.
    world.run(1);
    EXPECT_FALSE(gun->locked);
    world.run(1.1f);
    EXPECT_EQ(gun->target.get(), &far);

    // Out of range: the lock is lost.
    far.transform().setPosition({0, 0, 250});
    // A target at 150 m was accepted and one at 250 m is dropped within a frame, this time without
    // a call to UnlockObject.
    world.step();
    EXPECT_FALSE(gun->locked);
    EXPECT_EQ(gun->target.get(), nullptr);
}

TEST_F(GunTest, HaltedMissionStopsLockOn) {
    bool* flags[] = {&Global::isPause, &Global::isGameOver, &Global::isSuccess};
    for (bool* flag : flags) {
        SceneObject& enemy = world.spawn("E");
        enemy.setTag("Enemy");
        enemy.transform().setPosition({0, 0, 40});
        if (!gun) arm().Seeker = true;
        gun->UnlockObject();
        // Puts the start of the lock delay in the past, so that the flag is the one thing holding
        // the lock back. It has to follow UnlockObject, which restarts the delay.
        gun->timetolockcount = -10;
        *flag = true;
        world.step(5);
        EXPECT_FALSE(gun->locked);
        *flag = false;
        // One step is enough once the flag is cleared, which shows that the delay had already run
        // out.
        world.step();
        EXPECT_TRUE(gun->locked);
        destroy(enemy);
    }
}

// Pausing hides the hip crosshair but not the scope, and a deselected gun draws neither.
TEST_F(GunTest, OverlayShowsCrosshairOrScopeByState) {
    guitest::RecordingRenderer renderer;
    Renderer::setCurrent(&renderer);
    arm();
    gun->CrosshairImg = picture(40, 20);
    gun->CrosshairZoom = picture(8, 8);
    gun->ZoomFOVLists = {30};
    struct Case {
        const char* name;
        bool zooming;
        bool paused;
        bool active;
        const Texture* drawn;
        Rect bounds;
    };
    // Pictures are centred: the crosshair at (1280 - 40) / 2 = 620 and (720 - 20) / 2 = 350, the
    // scope as a square of the window height at (1280 - 720) / 2 = 280.
    const Case cases[] = {
        {"hip", false, false, true, gun->CrosshairImg.get(), {620, 350, 40, 20}},
        {"scoped", true, false, true, gun->CrosshairZoom.get(), {280, 0, 720, 720}},
        {"paused at the hip", false, true, true, nullptr, {}},
        {"scoped and paused", true, true, true, gun->CrosshairZoom.get(), {280, 0, 720, 720}},
        {"deselected", false, false, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.active != gun->Active) c.active ? gun->SetActive(true) : gun->SetActive(false);
        // Set directly to choose the overlay without toggling, and after SetActive, because
        // deselecting clears it.
        gun->Zooming = c.zooming;
        Global::isPause = c.paused;
        world.step();
        renderer.endFrame();
        const guitest::Quad* hit = nullptr;
        for (const auto& q : renderer.quads)
            if (q.texture == gun->CrosshairImg.get() || q.texture == gun->CrosshairZoom.get())
                hit = &q;
        if (!c.drawn) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->texture, c.drawn);
        EXPECT_NEAR(hit->bounds.x, c.bounds.x, 0.5);
        EXPECT_NEAR(hit->bounds.y, c.bounds.y, 0.5);
        EXPECT_NEAR(hit->bounds.width, c.bounds.width, 0.5);
        EXPECT_NEAR(hit->bounds.height, c.bounds.height, 0.5);
    }
    Global::isPause = false;
}

// The scope picture is a circle: at any window shape it keeps its square and black covers
// the rest of the screen, nothing of the view showing beside it.
TEST_F(GunTest, ScopeStaysRoundAtEveryWindowShape) {
    guitest::RecordingRenderer renderer;
    Renderer::setCurrent(&renderer);
    arm();
    gun->CrosshairZoom = picture(8, 8);
    gun->ZoomFOVLists = {30};
    world.step();  // before its first frame the gun lowers the scope
    gun->Zooming = true;
    // Wide, tall and square windows; in the square one the lens fills the screen and the black
    // area is zero.
    const Vector2 sizes[] = {{800, 600}, {1280, 720}, {2560, 1080}, {720, 1280}, {1000, 1000}};
    for (const Vector2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        world.step();
        renderer.endFrame();
        const guitest::Quad* lens = nullptr;
        // Sums the area of opaque black quads. Lens and black together must equal the window: at
        // 800 by 600 the lens covers 360000 pixels and the bars 120000. Bars that overlapped each
        // other or the lens would make the sum too large.
        float black = 0;
        for (const auto& q : renderer.quads) {
            if (q.texture == gun->CrosshairZoom.get())
                lens = &q;
            else if (q.color.r == 0 && q.color.g == 0 && q.color.b == 0 && q.color.a == 1)
                black += q.bounds.width * q.bounds.height;
        }
        ASSERT_NE(lens, nullptr);
        const float side = std::min(size.x, size.y);
        EXPECT_NEAR(lens->bounds.width, side, 0.5);
        EXPECT_NEAR(lens->bounds.height, side, 0.5);
        EXPECT_NEAR(lens->bounds.x + side / 2, size.x / 2, 0.5);
        EXPECT_NEAR(lens->bounds.y + side / 2, size.y / 2, 0.5);
        EXPECT_NEAR(black + side * side, size.x * size.y, 1.0);
    }
    Screen::setSize(1280, 720);
}

// Rounds ready (magazine and chamber) and the reserve, or the infinity sign, and a word while
// the reload runs.
TEST_F(GunTest, HudShowsTheMagazineTheReserveAndTheReload) {
    guitest::RecordingRenderer renderer;
    Renderer::setCurrent(&renderer);
    Gun& g = arm();
    g.InfinityAmmo = false;
    world.step();
    const auto shown = [] {
        std::vector<std::string> out;
        for (const std::string& t : gui::textsShown())
            out.push_back(t);
        return out;
    };
    const auto has = [&](const std::string& text) {
        const auto t = shown();
        return std::find(t.begin(), t.end(), text) != t.end();
    };
    // Built from the gun's own fields, so it holds for other starting values too; 30 in the
    // magazine, one chambered and 90 in reserve read 31 / 90.
    EXPECT_TRUE(has(std::to_string(g.Clip + g.AmmoIn) + " / " + std::to_string(g.AmmoPack)))
        << testing::PrintToString(shown());
    EXPECT_FALSE(has("RELOADING"));
    g.InfinityAmmo = true;
    world.step();
    EXPECT_TRUE(has(std::to_string(g.Clip + g.AmmoIn) + " / \u221E"))
        << testing::PrintToString(shown());
    g.Reload();
    world.step();
    // Without a running reload the checks on the word below would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(g.reloading());
    EXPECT_TRUE(has("RELOADING")) << testing::PrintToString(shown());
    Global::isPause = true;  // the pause menu takes the screen
    world.step();
    EXPECT_FALSE(has("RELOADING"));
    Global::isPause = false;
}

TEST_F(GunTest, LockMarkerIsProjectedWithTheDistance) {
    guitest::RecordingRenderer renderer;
    Renderer::setCurrent(&renderer);
    arm().Seeker = true;
    gun->targetlockontexture = picture(4, 4);
    gun->targetlockedtexture = picture(4, 4);
    SceneObject& enemy = world.spawn("E");
    enemy.setTag("Enemy");
    // Placed straight ahead of the gun, not of the camera, so the marker lies off the screen
    // centre and a fixed position would not pass.
    enemy.transform().setPosition(gun->transform().position() + Vector3{0, 0, 50});
    // A single frame is within the lock delay, so the marker for a candidate is expected and not
    // the one for a locked target.
    world.step();
    renderer.endFrame();
    const Vector3 p = camera->worldToScreenPoint(enemy.transform().position());
    int markers = 0;
    for (const auto& q : renderer.quads) {
        if (q.texture != gun->targetlockontexture.get()) continue;
        ++markers;
        // The marker is 64 pixels wide and centred on the target, hence the offset of 32. Screen
        // points count y from the bottom and the overlay from the top, so y is turned round with
        // 720 - p.y.
        EXPECT_NEAR(q.bounds.x, p.x - 32, 1);
        EXPECT_NEAR(q.bounds.y, 720 - p.y - 32, 1);
    }
    EXPECT_EQ(markers, 1);

    camObject->setName("Other");  // no camera by that name: logged, not drawn
    world.step();
    renderer.endFrame();
    for (const auto& q : renderer.quads)
        EXPECT_NE(q.texture, gun->targetlockontexture.get());
    bool logged = false;
    // Searches the whole log for the text, as other messages may come before or after it.
    for (const auto& l : Log::lines())
        logged |= l.find("Can't Find (Main Camera)") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
