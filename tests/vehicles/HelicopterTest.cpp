// The player's helicopter (fuel drain, alarm stages, empty tank, crash) and the enemy gunship
// (approach, sight and the two-second wait, the fall and the blast on the ground).
#include "combat/DestroyByTag.h"
#include "combat/EnemyBulletCollision.h"
#include "combat/Status.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/Global.h"
#include "support/TestWorld.h"
#include "platform/kits/BarDisplay.h"
#include "platform/kits/FirstPerson.h"
#include "state/GamePlay.h"
#include "vehicles/EarthQuake.h"
#include "vehicles/HeliController.h"
#include "vehicles/PlayerHeliController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The clip is 1000 zero samples. The tests ask only whether a source is playing, so silence serves
// as well as a real recording.
std::shared_ptr<AudioClip> sound(std::string name) {
    return AudioClip::fromSamples(std::move(name), std::vector<float>(1000), 1, 1000);
}

class PlayerHeliTest : public ::testing::Test {
protected:
    // Builds a helicopter that empties by drain on each tick. With alarm false the sound, damage
    // and shake members stay as the component made them, so those tests also show that the fuel
    // and crash rules work without the alarm parts.
    PlayerHeliController& heli(float drain, bool alarm = true) {
        Global::heliFuelDecRatio = drain;
        SceneObject& o = world.spawn("PlayerHeli");
        o.setActive(false);  // wired up before it wakes, as content is
        o.setTag("PlayerHeli");
        auto& c = o.addComponent<PlayerHeliController>();
        if (alarm) {
            c.alarmSound = &world.spawn("Alarm", &o.transform()).addComponent<AudioSource>();
            c.alarmSound->playOnAwake = false;
            // Looping keeps the short clip playing through the five seconds between two looks, so
            // isPlaying tells the alarm's state and not the clip's length.
            c.alarmSound->loop = true;
            c.alarmSound->setClip(sound("alarm"));
            c.heliDamage = &world.spawn("Damage", &o.transform()).addComponent<AudioSource>();
            c.heliDamage->playOnAwake = false;
            c.heliDamage1 = sound("damage1");
            c.heliDamage2 = sound("damage2");
            SceneObject& mount = world.spawn("Mount", &o.transform());
            auto& cam = mount.addComponent<Camera>();
            cam.setEnabled(false);
            auto& quake = o.addComponent<EarthQuake>();
            quake.camera = &cam;
            // Starts from zero, so any shake seen later was set by an alarm stage.
            quake.shakeAmount = 0;
            c.earthQuake = &quake;
        }
        o.setActive(true);
        return c;
    }

    TestWorld world;
};

TEST_F(PlayerHeliTest, TheTankDrainsEveryFiveSecondsThroughTwoAlarmStagesToALoss) {
    struct Tick {
        float fuel;
        float shake;  // 0 before the first stage
        bool alarm;
    };
    struct Case {
        float drain;
        std::vector<Tick> ticks;
    };
    // The rows close in on both alarm lines: the first stage is off at 60 and on at 50, the second
    // is off at 40 and on at 30. A drain of 10 needs ten ticks to empty the tank, a drain of 25
    // needs four.
    const Case cases[] = {
        {10, {{90, 0, false}, {80, 0, false}, {70, 0, false}, {60, 0, false}, {50, 0.1f, true},
              {40, 0.1f, true}, {30, 0.2f, true}, {20, 0.2f, true}, {10, 0.2f, true},
              {0, 0.2f, true}}},
        {25, {{75, 0, false}, {50, 0.1f, true}, {25, 0.2f, true}, {0, 0.2f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drain);
        Global::resetToInitialValues();  // the last case ended in a loss
        Global::heliFuel = 30;  // reset to full by the helicopter
        PlayerHeliController& h = heli(c.drain);
        EXPECT_FLOAT_EQ(Global::heliFuel, 100);
        // The offset carries through the loop, so the looks fall at 5.05 s, 10.05 s and so on, and
        // rounding in the summed frame times cannot decide whether a tick has already run.
        world.run(0.05f);  // look just after each tick
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // Asked before each tick, the last one included, so the loss has to come with the tick
            // that empties the tank and no sooner.
            EXPECT_FALSE(Global::isGameOver);
            world.run(5);
            EXPECT_FLOAT_EQ(Global::heliFuel, c.ticks[i].fuel);
            EXPECT_FLOAT_EQ(h.earthQuake->shakeAmount, c.ticks[i].shake);
            EXPECT_EQ(h.alarmSound->isPlaying(), c.ticks[i].alarm);
        }
        EXPECT_TRUE(Global::isGameOver);
        // The helper gives the helicopter no body, so one found here was added when the tank ran
        // dry.
        auto* body = h.getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << "the empty helicopter falls";
        EXPECT_TRUE(body->useGravity);
        EXPECT_FLOAT_EQ(body->mass, 1000);
        EXPECT_FALSE(h.isInvoking(&PlayerHeliController::DecreaseFuel));
        // Removed before the next case spawns its own, so two helicopters never drain the one
        // global tank.
        destroy(h.gameObject());
        world.step();
    }
}

TEST_F(PlayerHeliTest, ALowTankIsClampedAtEmptyAndAPauseSkipsItsTicks) {
    PlayerHeliController& h = heli(10, false);
    // Set after the helper returns, because waking the helicopter fills the tank to 100.
    Global::heliFuel = 12;
    Global::isPause = true;
    // Long enough for the ticks at 5 s and 10 s, both under pause. The next five seconds hold only
    // the tick at 15 s, so 12 drops to 2 and not lower.
    world.run(10.05f);
    EXPECT_FLOAT_EQ(Global::heliFuel, 12) << "paused ticks are skipped, not made up";
    Global::isPause = false;
    world.run(5);
    EXPECT_FLOAT_EQ(Global::heliFuel, 2);
    // A full tick would leave 2 - 10 = -8; the tank stops at 0 and the mission is lost.
    world.run(5);
    EXPECT_FLOAT_EQ(Global::heliFuel, 0);
    EXPECT_TRUE(Global::isGameOver);
    (void)h;
}

TEST_F(PlayerHeliTest, ARefillAboveTheAlarmLineSilencesItAtOnce) {
    PlayerHeliController& h = heli(10);
    Global::heliFuel = 60;
    // One tick takes 60 to 50, which is just enough for the first stage.
    world.run(5.05f);
    ASSERT_TRUE(h.alarmSound->isPlaying());
    Global::heliFuel = 80;
    // A single frame, well short of the next tick at 10 s, so the alarm has to be silenced by a
    // check made between ticks. The shake is left alone in that same frame.
    world.step();
    EXPECT_FALSE(h.alarmSound->isPlaying());
    EXPECT_FLOAT_EQ(h.earthQuake->shakeAmount, 0.1f) << "the shake keeps its stage";
}

TEST_F(PlayerHeliTest, OnlyTheHelicoptersOwnCrashLosesTheMission) {
    PlayerHeliController& h = heli(10, false);
    // Gives the crash a body to take away; without gravity it stays put until then.
    h.gameObject().addComponent<Rigidbody>().useGravity = false;
    DestroyByTag::OnDestroyed.raise("HeliFuel");
    world.step();
    EXPECT_FALSE(Global::isGameOver);
    EXPECT_NE(h.getComponent<Rigidbody>(), nullptr);
    DestroyByTag::OnDestroyed.raise("PlayerHeli");
    world.step();
    EXPECT_TRUE(Global::isGameOver);
    EXPECT_EQ(h.getComponent<Rigidbody>(), nullptr) << "it stops where it hit";
}

// ---- the enemy gunship

class GunshipTest : public ::testing::Test {
protected:
    GunshipTest() {
        // The templates sit under an inactive holder so that they do nothing themselves. What the
        // gunship spawns from them is found by the "(Clone)" ending of its name.
        SceneObject& holder = world.spawn("Templates");
        holder.setActive(false);
        round = &world.spawn("Round", &holder.transform());
        round->addComponent<Rigidbody>().useGravity = false;
        round->addComponent<EnemyBulletCollision>();
        blast = &world.spawn("Blast", &holder.transform());

        player = &world.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition({0, 1, 0});
        player->addComponent<BoxCollider>().size = {1, 2, 1};

        ground = &world.spawn("Ground");
        ground->setTag("scene");
        ground->transform().setPosition({0, -1, 0});
        // Two high and centred at -1, so its top is at y = 0, where the player's box also begins.
        ground->addComponent<BoxCollider>().size = {2000, 2, 2000};
    }

    // Yaw 0 faces +z and the player stands at the origin, so a gunship placed at positive z needs
    // a yaw of 180 to face him. Its Status is kept in the fixture for tests that shoot it down.
    HeliController& gunship(Vector3 at, float yaw = 0) {
        SceneObject& o = world.spawn("Gunship");
        o.setActive(false);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        auto& body = o.addComponent<Rigidbody>();
        // With gravity off at the start, a later fall comes from being shot down and not from this
        // setup.
        body.useGravity = false;
        body.constraints = RigidbodyConstraints::FreezeRotation;
        o.addComponent<BoxCollider>().center = {0, 1, 0};
        status = &o.addComponent<Status>();
        auto& h = o.addComponent<HeliController>();
        h.status = status;
        h.bullet = &round->transform();
        SceneObject& muzzle = world.spawn("Muzzle", &o.transform());
        muzzle.transform().setLocalPosition({0, 0.5f, 3});
        h.bulletPosition = &muzzle.transform();
        h.explosion = blast;
        h.topfan = &world.spawn("Top", &o.transform());
        h.backFan = &world.spawn("Back", &o.transform());
        // Every layer counts for the sight check, so a plain wall can hide the player.
        h.checkPlayerMask = Layers::kAll;
        o.setActive(true);
        return h;
    }

    TestWorld world;
    SceneObject* round = nullptr;
    SceneObject* blast = nullptr;
    SceneObject* player = nullptr;
    SceneObject* ground = nullptr;
    Status* status = nullptr;
};

TEST_F(GunshipTest, FliesAtThePlayerAndFiresTwoSecondsAfterSeeingHim) {
    HeliController& h = gunship({0, 1.5f, 130}, 180);
    float firstShot = -1;
    // Ends at the first round, or after 720 steps, so a gunship that never fires fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 12 && firstShot < 0; ++i) {
        world.step();
        if (!world.liveNamed("Round(Clone)").empty()) firstShot = Time::time();
    }
    ASSERT_GT(firstShot, 0) << "it never opened fire";
    // In sight from 100 away; the flight there took 30 / 5 = 6 s.
    const float z = h.transform().position().z;
    EXPECT_LT(z, 101);
    // Flying on at 5 a second through the two-second wait would bring it to about 90, so this
    // bound also shows that it holds back once it sees him.
    EXPECT_GT(z, 95);
    EXPECT_GE(firstShot - h.statusShiftTime, 2);
    EXPECT_LT(firstShot, 6 + 2 + 0.5f);
}

TEST_F(GunshipTest, APlayerBehindOrBlockedIsNotInSight) {
    HeliController& h = gunship({0, 1.5f, 50}, 0);  // facing away: the player is at 180°
    world.step();
    EXPECT_FALSE(h.IsTargetWithinSight());
    h.transform().setEulerAngles({0, 180, 0});
    // No frame runs between the turn and the question, so the answer has to follow the transform
    // as it stands.
    EXPECT_TRUE(h.IsTargetWithinSight());
    SceneObject& wall = world.spawn("Wall");
    // Between the gunship at z = 50 and the player at 0, and tall enough, from -3.5 to 6.5, to
    // cross the line of sight.
    wall.transform().setPosition({0, 1.5f, 20});
    wall.addComponent<BoxCollider>().size = {10, 10, 1};
    world.step();
    EXPECT_FALSE(h.IsTargetWithinSight());
}

TEST_F(GunshipTest, KilledInTheAirItFallsAndBlowsUpOnTheGround) {
    // At 300 away the player is far beyond the sight distance of about 100, so the fall starts
    // from plain flight.
    HeliController& h = gunship({0, 10, 300}, 180);
    world.step();
    status->hp = 0;
    // Half a second of free fall is only about 1.2 down from 10, so the wreck must still be in the
    // air.
    world.run(0.5f);
    EXPECT_EQ(world.countNamed("Blast(Clone)"), 0) << "still falling";
    EXPECT_LT(h.transform().position().y, 10);
    // A Ref turns false once its object is gone, whereas h would be left dangling after the crash.
    Ref<SceneObject> wreck = &h.gameObject();
    world.run(4);
    EXPECT_FALSE(wreck) << "removed once it hit the ground";
    const auto blasts = world.liveNamed("Blast(Clone)");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(blasts.front()->transform().position().y, 1) << "on the ground, not in the air";
}

TEST_F(GunshipTest, ARiderCarriedOnHisFeetIsSeenAndHitAtTheGunshipsFullRate) {
    // The game's rig: its transform at the feet, the body capsule above them, carried along
    // by a helicopter at display frame rate, so the physics pose of the capsule trails the
    // transform on the frames with no physics step.
    world.setFrameLength(1.0f / 60);
    // Leaves the rider as the only object tagged "Player".
    player->setTag("Untagged");
    SceneObject& carrier = world.spawn("Carrier");
    carrier.transform().setPosition({0, 20, 0});
    auto& ride = carrier.addComponent<Rigidbody>();
    ride.useGravity = false;
    ride.constraints = RigidbodyConstraints::FreezeRotation;
    SceneObject& rider = world.spawn("Rider", &carrier.transform());
    rider.setTag("Player");
    auto& body = rider.addComponent<CapsuleCollider>();
    // The capsule spans 0 to 1.8 above the transform, so a sight line aimed exactly at the
    // transform would only touch its lowest point.
    body.center = {0, 0.9f, 0};
    body.height = 1.8f;
    body.radius = 0.35f;

    // The slope down to him is 8 in 60, under 8 degrees. He is within range from the start, so the
    // two-second wait can begin at once, which is why the first round is due before 2.5 s.
    HeliController& h = gunship({0, 28, 60}, 180);  // ahead, above, facing him: in its cone
    h.fireRate = 0.2f;
    Global::playerHealth = 100;
    Global::playerHealthDecRatio = 1;
    float firstShot = -1;
    for (int i = 0; i < 60 * 8; ++i) {
        // Moves the transform directly on each frame, 6.5 a second, or about 52 over the eight
        // seconds.
        carrier.transform().translate(Vector3{0, 0, 6.5f} * Time::deltaTime(), Space::World);
        world.step();
        if (firstShot < 0 && !world.liveNamed("Round(Clone)").empty()) firstShot = Time::time();
    }
    ASSERT_GT(firstShot, 0) << "the sight line kept losing him: the two seconds never ran out";
    EXPECT_LT(firstShot, 2.5f);
    // Eight seconds: fire from about 2 s, 30 rounds at 0.2 s, a 2 s reload, more rounds.
    EXPECT_LE(Global::playerHealth, 100 - 10) << "his rounds went wide of the body";
    EXPECT_GT(Global::playerHealth, 0);
}

}  // namespace
