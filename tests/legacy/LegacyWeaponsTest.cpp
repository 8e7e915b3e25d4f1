// The older weapon scripts: the gun selector, the bullet pusher, hit points, blast and debris,
// the frame-counted spawner, and the training guns' own launcher.
#include "legacy/DamageManager.h"
#include "legacy/Explosion.h"
#include "legacy/ExplosionObject.h"
#include "legacy/GunLauncher.h"
#include "legacy/GunShooter.h"
#include "legacy/MoverBullet.h"
#include "legacy/ProjectileDamage.h"
#include "legacy/Spawner.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Stands in for a gun's launcher: counts what it was asked to do.
class CountingLauncher : public Behaviour {
public:
    int shots = 0;
    template <class V>
    void describe(V&) {}
    void Shoot() { ++shots; }
};
// Registering the component and its Shoot message lets a gun selector reach this launcher by
// message, without knowing its type.
REGISTER_COMPONENT(CountingLauncher);
REGISTER_MESSAGE(CountingLauncher, Shoot);

namespace {

// Input is process-wide: every world here starts and ends with nothing held.
struct CleanInput {
    // Declared ahead of the world wherever it is used, so the closing reset runs after the world
    // has been destroyed.
    CleanInput() { Input::state().reset(); }
    ~CleanInput() { Input::state().reset(); }
};

// A player with a gun selector and a number of counting guns. The guns join both lists in the same
// order, so entry i of shots() belongs to the selector's gun i.
struct Armoury {
    CleanInput clean;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    GunShooter* shooter = nullptr;
    std::vector<CountingLauncher*> guns;
    explicit Armoury(int count) {
        SceneObject& holder = world.spawn("Player");
        shooter = &holder.addComponent<GunShooter>();
        for (int i = 0; i < count; ++i) {
            SceneObject& g = world.spawn("Gun" + std::to_string(i));
            guns.push_back(&g.addComponent<CountingLauncher>());
            shooter->Guns.push_back(&g);
        }
        shooter->CurrentGun = 3;  // reset before the first frame
        world.step();
    }
    // Returns the totals since the start, one for each gun, so a test can compare all of them at
    // once and catch a shot from the wrong gun.
    std::vector<int> shots() const {
        std::vector<int> out;
        for (auto* g : guns)
            out.push_back(g->shots);
        return out;
    }
};

TEST(GunShooter, NumberKeysPickTheGun) {
    struct Case {
        KeyCode key;
        int gun;
    };
    // Only the top-row keys 1 to 5 choose. Alpha6 and Keypad2 must leave gun 0 in place, even
    // though Keypad2 carries a digit that has a gun.
    const Case cases[] = {{KeyCode::Alpha1, 0}, {KeyCode::Alpha2, 1}, {KeyCode::Alpha3, 2},
                          {KeyCode::Alpha4, 3}, {KeyCode::Alpha5, 4}, {KeyCode::Alpha6, 0},
                          {KeyCode::Keypad2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        Armoury a(5);
        EXPECT_EQ(a.shooter->CurrentGun, 0);
        a.input.press(c.key).release(c.key, 1);
        // Two frames cover the press and the release that follows one frame later.
        a.world.step(2);
        EXPECT_EQ(a.shooter->CurrentGun, c.gun);
    }
}

TEST(GunShooter, FiresTheChosenGunEveryFrameTheButtonIsHeld) {
    Armoury a(2);
    a.input.press(KeyCode::Alpha2).release(KeyCode::Alpha2, 1);
    a.world.step(2);
    a.input.mouseDown(0, {10, 10});
    a.world.step(4);  // the press frame and three more
    // Four held frames give four calls: the selector sets no fire rate of its own and leaves that
    // to the launcher.
    EXPECT_EQ(a.shots(), (std::vector<int>{0, 4}));
    a.input.mouseUp(0);
    a.world.step(3);
    EXPECT_EQ(a.shots(), (std::vector<int>{0, 4}));
    EXPECT_FALSE(a.shooter->Shooting);
}

TEST(GunShooter, AKeyWithNoGunBehindItFiresNothing) {
    Armoury a(2);
    a.input.press(KeyCode::Alpha3).release(KeyCode::Alpha3, 1);
    a.world.step(2);
    // The index is taken although the list holds guns 0 and 1 only, so firing has to cope with an
    // index that has no gun.
    EXPECT_EQ(a.shooter->CurrentGun, 2);
    a.input.mouseDown(0, {10, 10});
    a.world.step(5);
    // The held button still counts as shooting; it is just that no gun receives the call.
    EXPECT_TRUE(a.shooter->Shooting);
    EXPECT_EQ(a.shots(), (std::vector<int>{0, 0}));
}

TEST(Spawner, OneEnemyPerIntervalUpToTheCount) {
    struct Case {
        const char* name;
        int timeSpawnMax;
        int every;
    };
    const Case cases[] = {
        {"0 means every 10 frames", 0, 10}, {"negative too", -4, 10}, {"every 25 frames", 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world(7);
        SceneObject& enemy = world.spawn("Target");
        SceneObject& marker = world.spawn("Spawner");
        marker.transform().setPosition({100, 0, -50});
        auto& renderer = marker.addComponent<MeshRenderer>();
        auto& spawner = marker.addComponent<Spawner>();
        spawner.Objectman = &enemy.transform();
        spawner.timeSpawnMax = c.timeSpawnMax;
        spawner.enemyCount = 4;  // the template counts as one
        spawner.radiun = 4;
        enemy.setTag("Enemy");
        enemy.transform().setPosition({0, -100, 0});
        std::vector<int> spawnFrames;
        // Six intervals run but only three spawns are expected, so the second half shows that the
        // limit holds. With an interval of 25 that is 150 frames, with spawns at 25, 50 and 75.
        for (int frame = 1; frame <= 6 * c.every; ++frame) {
            // Comparing the count around each single step records the exact frame of a spawn.
            const int before = world.countNamed("Target(Clone)");
            world.step();
            if (world.countNamed("Target(Clone)") > before) spawnFrames.push_back(frame);
        }
        EXPECT_FALSE(renderer.enabled());
        EXPECT_EQ(spawnFrames, (std::vector<int>{c.every, 2 * c.every, 3 * c.every}));
        for (SceneObject* clone : world.liveNamed("Target(Clone)")) {
            const Vector3 p = clone->transform().position();
            // Positions spread up to 4 units around the marker at x 100 and z -50, with the upper
            // end excluded. The height is 20 whatever the marker's own, which is 0 here.
            EXPECT_GE(p.x, 96);
            EXPECT_LT(p.x, 104);
            EXPECT_FLOAT_EQ(p.y, 20);
            EXPECT_GE(p.z, -54);
            EXPECT_LT(p.z, -46);
            const float s = clone->transform().localScale().x;
            // The scale is a whole number from 5 to 19.
            EXPECT_EQ(s, std::floor(s));
            EXPECT_GE(s, 5);
            EXPECT_LT(s, 20);
        }
        // One gone: the next spawn comes once the counter has run its interval since the last.
        world.scene().destroy(*world.liveNamed("Target(Clone)").front());
        // A single frame is enough to refill the place. In the ten-frame cases the last spawn was
        // at frame 30 and 60 frames have run, so the interval passed long ago.
        world.step();
        EXPECT_EQ(world.countNamed("Target(Clone)"), 3) << "the counter kept running";
    }
}

TEST(DamageManager, HitPointsTruncateTowardZeroAndZeroDies) {
    struct Case {
        std::vector<float> hits;
        // After 50 and 30.9, 19.1 is left and kept as 19. After 99.5, 0.5 is left and becomes 0,
        // which is death.
        int hpLeft;  // -1: dead
        int blasts = 1;
    };
    // Each hit truncates on its own: 100 - 0.6 keeps 99, and again 98.
    // Nothing in it guards a second death: a second call brings a second blast. (Rounds reach
    // it by message, which a destroyed object no longer takes.)
    const Case cases[] = {
        {{99.5f}, -1}, {{50, 30.9f}, 19}, {{0.6f, 0.6f}, 98}, {{100}, -1}, {{100, 5}, -1, 2}};
    for (const Case& c : cases) {
        TestWorld world;
        SceneObject& effect = world.spawn("Blast");
        effect.setActive(false);
        SceneObject& target = world.spawn("Target");
        target.transform().setPosition({3, 0, 4});
        auto& dm = target.addComponent<DamageManager>();
        dm.effect = &effect;
        // The hits are direct calls with no frame between them, so a target that is already dying
        // still takes the next one.
        for (float h : c.hits)
            dm.ApplyDamage(h);
        world.step();
        if (c.hpLeft < 0) {
            EXPECT_EQ(world.countNamed("Target"), 0);
            ASSERT_EQ(world.countNamed("Blast(Clone)"), c.blasts);
            EXPECT_TRUE(world.liveNamed("Blast(Clone)").front()->transform().position() ==
                        Vector3(3, 0, 4));
        } else {
            // The component may be read only in this branch; in the other one its object has been
            // destroyed.
            EXPECT_EQ(dm.HP, c.hpLeft);
            EXPECT_EQ(world.countNamed("Blast(Clone)"), 0);
        }
    }
}

TEST(MoverBullet, PushesHarderEveryFrameUpToItsLimitThenExpires) {
    TestWorld world;
    SceneObject& round = world.spawn("Round");
    auto& body = round.addComponent<Rigidbody>();
    body.useGravity = false;
    auto& mover = round.addComponent<MoverBullet>();
    mover.Lifetime = 1;
    mover.Speed = 10;
    mover.SpeedMax = 13;
    // Added to the speed, not multiplied: 10 + 1.5 is kept as 11, then 12, then 13. Multiplying
    // would give 15 and reach the limit of 13 at once.
    mover.SpeedMult = 1.5f;
    world.step();
    // Frame 1 pushed by 10·dt, then Speed 11, 12, 13 (whole parts), and no further.
    float expected = 10 * TestWorld::kFrame;
    EXPECT_NEAR(body.velocity().z, expected, 1e-4f);
    // The velocity is the sum of all pushes so far. The repeated 13 shows that the push continues
    // at the limit while it stops growing: after five frames the sum is 59 times the frame time.
    for (int speed : {11, 12, 13, 13}) {
        world.step();
        expected += static_cast<float>(speed) * TestWorld::kFrame;
        EXPECT_NEAR(body.velocity().z, expected, 1e-3f);
    }
    EXPECT_EQ(mover.Speed, 13);
    world.run(1);
    EXPECT_EQ(world.countNamed("Round"), 0);

    TestWorld still;
    SceneObject& shell = still.spawn("Shell");
    auto& shellBody = shell.addComponent<Rigidbody>();
    shellBody.useGravity = false;
    auto& pusher = shell.addComponent<MoverBullet>();
    // With this set the script gives no push at all. The lifetime of 5 s keeps the shell alive
    // through the frames checked.
    pusher.Projectile = true;
    pusher.Lifetime = 5;
    still.step(5);
    EXPECT_NEAR(shellBody.velocity().magnitude(), 0, 1e-6f);
}

TEST(Explosion, PushesBodiesWithinItsRadiusAway) {
    TestWorld world;
    // Makes a solid body without gravity, so any velocity it shows came from the blast.
    auto body = [&](const char* name, Vector3 at) -> Rigidbody& {
        SceneObject& o = world.spawn(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        auto& b = o.addComponent<Rigidbody>();
        b.useGravity = false;
        return b;
    };
    // With a radius of 8, the body at 3 is inside and the one at 20 is well outside.
    Rigidbody& near = body("Near", {3, 0, 0});
    Rigidbody& far = body("Far", {20, 0, 0});
    // Both bodies have been through a frame before the blast is spawned, so they are already in
    // place when it goes off.
    world.step();
    SceneObject& blast = world.spawn("Blast");
    auto& e = blast.addComponent<Explosion>();
    e.Force = 500;
    e.Radius = 8;
    world.step(2);
    EXPECT_GT(near.velocity().x, 0.5f);
    EXPECT_GT(near.velocity().y, 0);  // thrown upwards too
    EXPECT_NEAR(far.velocity().magnitude(), 0, 1e-5f);
}

TEST(ExplosionObject, ThrowsOutScaledPiecesThatExpire) {
    TestWorld world(3);
    SceneObject& piece = world.spawn("Piece");
    piece.transform().setPosition({0, -100, 0});
    SceneObject& burst = world.spawn("Burst");
    burst.transform().setPosition({5, 5, 5});
    auto& debris = burst.addComponent<ExplosionObject>();
    debris.Objcet = &piece;
    debris.Num = 12;
    debris.Scale = 4;
    debris.LifeTimeObject = 0.5f;
    // One frame throws out all twelve pieces; they are measured straight away, before they can
    // drift far from the burst.
    world.step();
    const auto pieces = world.liveNamed("Piece(Clone)");
    ASSERT_EQ(pieces.size(), 12u);
    std::set<float> scales;
    for (SceneObject* p : pieces) {
        const Vector3 o = p->transform().position() - Vector3{5, 5, 5};
        // Pieces start within 1 unit of the burst to either side, but up to 2 above it, with the
        // upper ends excluded.
        EXPECT_GE(o.x, -1.0f);
        EXPECT_LT(o.x, 1.0f);
        EXPECT_GE(o.y, -1.0f);
        EXPECT_LT(o.y, 2.0f);
        const float s = p->transform().localScale().x;
        // Scale is an upper bound that is not reached: 4 allows the whole sizes 1, 2 and 3.
        EXPECT_TRUE(s == 1 || s == 2 || s == 3) << s;
        scales.insert(s);
    }
    // More than one size among the twelve shows that the scale is drawn for each piece and not
    // once for the burst.
    EXPECT_GT(scales.size(), 1u);
    world.run(0.6f);
    EXPECT_EQ(world.countNamed("Piece(Clone)"), 0);
}

// ---- the training guns' launcher ---------------------------------------------------------------

struct Range {
    TestWorld world;
    SceneObject* roundTemplate = nullptr;
    GunLauncher* gun = nullptr;
    // Builds a rifle at the origin with three rounds, 0.1 s between shots and a 1 s reload. The
    // round it copies sits 100 units below, out of the line of fire, and has no gravity, so copies
    // fly straight.
    Range() {
        roundTemplate = &world.spawn("Round");
        roundTemplate->transform().setPosition({0, -100, 0});
        auto& b = roundTemplate->addComponent<Rigidbody>();
        b.useGravity = false;
        roundTemplate->addComponent<ProjectileDamage>().Damage = 30;
        SceneObject& g = world.spawn("Rifle");
        gun = &g.addComponent<GunLauncher>();
        gun->Projectile = roundTemplate;
        gun->FireRate = 0.1f;
        gun->AmmoMax = gun->Ammo = 3;
        gun->ReloadTime = 1;
        world.step();
    }
};

TEST(GunLauncher, KeepsItsFireRateAndReloadsWhenEmpty) {
    Range r;
    // At 0.1 s a shot, 0.4 s leaves time for all three rounds, so the magazine is what ends the
    // firing; the remaining calls must do nothing.
    for (int i = 0; i < 20; ++i) {  // asked every frame for 0.4 s
        r.gun->Shoot();
        r.world.step();
    }
    EXPECT_EQ(r.gun->shotsFired(), 3);  // then the magazine ran dry
    EXPECT_TRUE(r.gun->isReloading());
    // A little longer than the 1 s reload, which must end by itself with a full magazine and no
    // further call.
    r.world.run(1.1f);
    EXPECT_FALSE(r.gun->isReloading());
    EXPECT_EQ(r.gun->Ammo, 3);
    r.gun->Shoot();
    // The count runs on across the reload: three shots before it and one after.
    EXPECT_EQ(r.gun->shotsFired(), 4);
}

TEST(GunLauncher, ItsRoundsDamageWhatTheyHit) {
    Range r;
    SceneObject& target = r.world.spawn("Target");
    target.transform().setPosition({0, 0, 30});
    target.addComponent<BoxCollider>().size = {2, 2, 1};
    auto& hp = target.addComponent<DamageManager>();
    // The target goes through a frame before the shot, so it is in place when the round arrives.
    r.world.step();
    r.gun->Shoot();
    r.world.run(1.5f);
    // The full 100 points less the round's 30. A round that hit twice would leave 40.
    EXPECT_EQ(hp.HP, 70);
    EXPECT_EQ(r.world.countNamed("Round(Clone)"), 0);  // spent on the target
}

}  // namespace

namespace {

TEST(ProjectileDamage, AGrenadesSplashHurtsWhatStandsNearLessFartherOff) {
    TestWorld world;
    auto target = [&](const char* name, Vector3 at) -> DamageManager& {
        SceneObject& o = world.spawn(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o.addComponent<DamageManager>();
    };
    DamageManager& struck = target("Struck", {0, 0, 10});
    DamageManager& near = target("Near", {2, 0, 10});
    DamageManager& far = target("Far", {9, 0, 10});
    SceneObject& grenade = world.spawn("Grenade");
    auto& body = grenade.addComponent<Rigidbody>();
    body.useGravity = false;
    auto& dmg = grenade.addComponent<ProjectileDamage>();
    dmg.Damage = 60;
    dmg.SplashRadius = 5;
    world.step();
    // At 30 units a second the 9.5 units to the struck target take about a third of a second, so
    // the run of 1 s includes the hit.
    body.setVelocity({0, 0, 30});
    world.run(1);
    // The target that is hit takes the full 60 and no splash on top, which would leave it below
    // 40.
    EXPECT_EQ(struck.HP, 40);
    // Hit on the near face (z 9.5), 2.06 units from the next target's centre: 60 · 0.59.
    EXPECT_EQ(near.HP, static_cast<int>(100 - 60 * (1 - std::hypot(2.0f, 0.5f) / 5)));
    // About 9 units from the hit, beyond the splash radius of 5, so nothing is taken off. For the
    // near target the sum above comes to 100 - 35.3 = 64.7, kept as 64.
    EXPECT_EQ(far.HP, 100);
}

}  // namespace
