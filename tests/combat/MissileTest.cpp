// Guided missiles: the search after the lock delay, homing inside the cone, the early fuse, and
// the seeker gun handing its lock to the missile it launches.
#include "combat/DamageControlar.h"
#include "combat/Gun.h"
#include "combat/MissileMover.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Builds missiles and tagged targets in a new world for each test. missileRef follows the latest
// missile and turns false once it is destroyed, so a test can ask about it when a plain reference
// would no longer be valid.
class MissileTest : public ::testing::Test {
protected:
    // A missile at the origin flying along +z, without jitter.
    MissileMover& missile(bool seeker = true) {
        SceneObject& o = world.spawn("Missile");
        o.addComponent<Rigidbody>().useGravity = false;
        auto& m = o.addComponent<MissileMover>();
        m.Seeker = seeker;
        m.Noise = {0, 0, 0};
        missileRef = &o;
        return m;
    }
    SceneObject& enemy(Vector3 at, const std::string& tag = "Enemy") {
        SceneObject& o = world.spawn("Enemy");
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    TestWorld world;
    Ref<SceneObject> missileRef;
};

TEST_F(MissileTest, SearchStartsAfterTheLockDelayAndTakesTheNearestInRange) {
    MissileMover& m = missile();
    m.DurationLock = 3;
    m.distanceLock = 70;
    enemy({0, 0, 60});
    // About 30.4 away, which beats the enemy at 60. The object at 20 is nearer still but must lose
    // because of its tag.
    SceneObject& nearest = enemy({5, 0, 30});
    enemy({0, 0, 20}, "Ship");       // another tag
    enemy({0, 0, 200});              // out of range
    // With a DurationLock of 3 the first four frames find nothing, and the fifth takes the target.
    world.step(m.DurationLock + 1);  // the delay frames are counted first
    EXPECT_EQ(m.target.get(), nullptr);
    EXPECT_FALSE(m.locked);
    world.step();
    EXPECT_EQ(m.target.get(), &nearest);
    EXPECT_TRUE(m.locked);
}

TEST_F(MissileTest, NothingInRangeLeavesTheSearchOpen) {
    MissileMover& m = missile();
    m.DurationLock = 0;
    SceneObject& far = enemy({0, 0, 100});
    world.step(5);
    EXPECT_EQ(m.target.get(), nullptr);
    EXPECT_FALSE(m.locked);
    // The search has to go on after empty frames: moving the same enemy from 100 to 50 is enough
    // for it to be found in the next one.
    far.transform().setPosition({0, 0, 50});
    world.step();
    EXPECT_EQ(m.target.get(), &far);
}

TEST_F(MissileTest, TargetIsHeldInsideTheConeAndDroppedOutsideIt) {
    struct Case {
        const char* name;
        Vector3 at;
        bool kept;
    };
    // The targets lie 0, 45, 90 and 180 degrees off the flight direction, so the edge of the cone
    // is only pinned down to between 45 and 90.
    for (Case c : {Case{"ahead", {0, 0, 50}, true}, Case{"45 degrees", {30, 0, 30}, true},
                   Case{"abeam", {40, 0, 0}, false}, Case{"behind", {0, 0, -40}, false}}) {
        SCOPED_TRACE(c.name);
        MissileMover& m = missile();
        m.DurationLock = 1000;  // no search: only the handed-over target
        SceneObject& aim = enemy(c.at);
        m.target = &aim;
        m.locked = true;
        world.step();
        EXPECT_EQ(m.target.get() == &aim, c.kept);
        // Target and flag must change together; a dropped target may not leave the missile marked
        // as locked.
        EXPECT_EQ(m.locked, c.kept);
        // A held target turns the missile toward it.
        if (c.kept && c.at.x > 0) {
            EXPECT_GT(m.transform().forward().x, 0.01f);
        }
        destroy(m.gameObject());
        destroy(aim);
        world.step();
    }
}

TEST_F(MissileTest, VelocityIsSetEachFrameFromSpeedAndJitter) {
    MissileMover& m = missile(false);
    m.Speed = 80;
    m.SpeedMax = 100;
    m.SpeedMult = 5;
    auto* body = m.getComponent<Rigidbody>();
    world.step();
    // One frame adds SpeedMult: 80 + 5 = 85.
    EXPECT_EQ(m.Speed, 85);
    EXPECT_NEAR(body->velocity().z, 85 * TestWorld::kFrame, 1e-3);
    world.step(10);
    // Ten more frames would give 135, so the speed has to stop at SpeedMax.
    EXPECT_EQ(m.Speed, 100);
    m.Noise = {1, 2, 3};
    for (int i = 0; i < 20; ++i) {
        world.step();
        // Without a seeker the missile keeps flying along +z, so taking away the steady part
        // leaves just the jitter, which Noise limits on each axis.
        const Vector3 jitter = body->velocity() - Vector3{0, 0, 100 * TestWorld::kFrame};
        EXPECT_LE(std::abs(jitter.x), 1 + 1e-4f);
        EXPECT_LE(std::abs(jitter.y), 2 + 1e-4f);
        EXPECT_LE(std::abs(jitter.z), 3 + 1e-4f);
    }
}

TEST_F(MissileTest, WarheadGoesOffHalfASecondBeforeTheLifetime) {
    SceneObject& holder = world.spawn("Templates");
    // The inactive parent keeps the blast template itself out of play; only its clone is counted.
    holder.setActive(false);
    SceneObject& blast = world.spawn("Blast", &holder.transform());

    MissileMover& m = missile(false);
    m.LifeTime = 2;
    auto& warhead = m.gameObject().addComponent<DamageControlar>();
    // Far longer than the missile's own 2 s, so the warhead can't go off here by its own timer.
    warhead.LifeTime = 10;
    warhead.DefaultParticles = {&blast};
    world.step();
    const float start = m.timeCount;
    // Stops just short of 2 - 0.5 = 1.5 s after the start. The small margin keeps rounding from
    // running one frame too many, and the two frames below then cross the mark.
    while (Time::time() + TestWorld::kFrame < start + 1.5f - 1e-4f)
        world.step();
    EXPECT_TRUE(missileRef);
    EXPECT_EQ(world.countNamed("Blast(Clone)"), 0);
    world.step(2);
    EXPECT_FALSE(missileRef);
    EXPECT_EQ(world.countNamed("Blast(Clone)"), 1);
}

TEST_F(MissileTest, MissileWithoutWarheadLastsItsWholeLifetime) {
    MissileMover& m = missile(false);
    m.LifeTime = 2;
    // Past 1.5 s, where a warhead would have gone off, the missile must still be there; by 2.1 s
    // it has gone.
    world.run(1.9f);
    EXPECT_TRUE(missileRef);
    world.run(0.2f);
    EXPECT_FALSE(missileRef);
}

TEST_F(MissileTest, SeekerGunHandsItsLockToTheLaunchedMissile) {
    SceneObject& holder = world.spawn("Templates");
    holder.setActive(false);
    SceneObject& rocket = world.spawn("Rocket", &holder.transform());
    rocket.addComponent<Rigidbody>().useGravity = false;
    auto& tmpl = rocket.addComponent<MissileMover>();
    tmpl.Noise = {0, 0, 0};
    // The missile won't search for itself within this test, so a target on it can only have come
    // from the gun.
    tmpl.DurationLock = 1000;

    SceneObject& locked = enemy({0, 0, 80});
    // The unlocked launch comes second, so a target left on the template by the first would show
    // up in it.
    for (bool withLock : {true, false}) {
        SCOPED_TRACE(withLock);
        SceneObject& launcher = world.spawn("Launcher");
        auto& gun = launcher.addComponent<Gun>();
        gun.shootType = Gun::SHOOT_TYPE::RIGIDBODY;
        gun.Bullets = &rocket;
        world.run(0.3f);  // past the first fire interval
        if (withLock) {
            gun.target = &locked;
            gun.locked = true;
        }
        gun.Shoot();
        MissileMover* launched = nullptr;
        for (const auto& o : world.scene().objects())
            if (o->name() == "Rocket(Clone)" && !o->destroyPending())
                launched = o->getComponent<MissileMover>();
        ASSERT_NE(launched, nullptr);
        EXPECT_EQ(launched->target.get(), withLock ? &locked : nullptr);
        EXPECT_EQ(tmpl.target.get(), nullptr);  // the template is left as it was
        // Removes the missile and its launcher so that the next pass finds only its own clone.
        destroy(launched->gameObject());
        destroy(launcher);
        world.step();
    }
}

}  // namespace
