// Projectiles: the bullet's straight and physics-driven flight, the missile's homing, its
// cone, its own search and its fuse.
#include "AircombatTestSupport.h"
#include "aircombat/MoverBulletCorvane.h"
#include "aircombat/MoverMissileCorvane.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

// Puts single projectiles into a stepped test world and checks their speed, heading, target and
// moment of removal. A test spawns a body, adds a mover or a warhead, sets the public fields, then
// advances the world in 0.02 s steps and reads the result back. The helper gives the missile tests
// one common setup, which they adjust before stepping so that the first frame already sees the new
// values. Removal is watched through a Ref, which turns false once its object is destroyed, or by
// counting names.
class ProjectileTest : public AircombatTest {
protected:
    // A live missile with a warhead, fired from the origin along +z.
    MoverMissileCorvane& missile(Vector3 at = {0, 100, 0}) {
        SceneObject& m = body("Missile", at, "Bullet", {0.5f, 0.5f, 2});
        auto& mover = m.addComponent<MoverMissileCorvane>();
        mover.Speed = mover.SpeedMax = 4000;  // 80 units a second at a 0.02 s step
        mover.Noise = Vector3::zero();
        mover.Damping = 4;
        mover.LifeTime = 8;
        auto& warhead = m.addComponent<DamageCorvane>();
        warhead.Damage = 50;
        return mover;
    }
};

TEST_F(ProjectileTest, BulletFliesAlongItsNoseAndItsSpeedGrowsToJustPastTheMaximum) {
    SceneObject& b = body("Bullet", {0, 100, 0}, "Bullet");
    b.transform().setRotation(Quaternion::euler(0, 90, 0));
    auto& mover = b.addComponent<MoverBulletCorvane>();
    mover.Lifetime = 2;
    mover.Speed = 79.9f;
    mover.SpeedMax = 80;
    mover.SpeedMult = 10;
    world.step();
    // One step adds SpeedMult times the step, 10 * 0.02 = 0.2, so 79.9 becomes 80.1. Growth stops
    // only once the speed has passed the maximum, so the overshoot stays and the second step adds
    // nothing.
    EXPECT_NEAR(mover.Speed, 80.1f, 1e-4);
    const Vector3 v = b.getComponent<Rigidbody>()->velocity();
    // The velocity still holds 79.9 because it is written before the speed grows. The 90 degree
    // yaw turns the nose from +z to +x.
    EXPECT_LT(Vector3::distance(v, {79.9f, 0, 0}), 1e-3f) << v.x << " " << v.y << " " << v.z;
    world.step();
    EXPECT_NEAR(mover.Speed, 80.1f, 1e-4);
    world.run(2.1f);
    EXPECT_EQ(world.countNamed("Bullet"), 0);  // its lifetime is over
}

TEST_F(ProjectileTest, PhysicsBulletFacesItsFlightAndKeepsItsPoseAtRest) {
    SceneObject& b = body("Shell", {0, 100, 0}, "Bullet");
    auto& mover = b.addComponent<MoverBulletCorvane>();
    mover.Lifetime = 5;
    mover.RigidbodyProjectile = true;
    const Quaternion pose = Quaternion::euler(10, 20, 0);
    b.transform().setRotation(pose);
    world.step(3);
    EXPECT_TRUE(b.transform().rotation() == pose);
    b.getComponent<Rigidbody>()->setVelocity({0, 30, 40});
    world.step();
    // The direction is the velocity over its length of 50: 30/50 = 0.6 and 40/50 = 0.8. At zero
    // velocity there is no direction to take, hence the kept pose above.
    EXPECT_TRUE(b.transform().forward() == Vector3(0, 0.6f, 0.8f)) << b.transform().forward().y;
}

TEST_F(ProjectileTest, MissileHomesOntoACrossingTargetAndDestroysIt) {
    auto& m = missile();
    auto& prey = target("Crosser", {-40, 100, 120}, 40);
    prey.getComponent<Rigidbody>()->setVelocity({15, 0, 0});
    m.Target = &prey.gameObject();
    Ref<SceneObject> alive = &prey.gameObject();
    // At most 250 steps, or 5 s, which is well inside the missile's 8 s life, so a miss is not
    // mistaken for an expired missile. The warhead's 50 damage exceeds the target's 40 HP.
    for (int i = 0; i < 250 && alive; ++i)
        world.step();
    EXPECT_FALSE(alive) << "the missile missed";
}

TEST_F(ProjectileTest, MissileDropsATargetOutsideItsConeAndFliesOn) {
    auto& m = missile();
    auto& behind = target("Behind", {0, 100, -60}, 40);
    m.Target = &behind.gameObject();
    world.step();
    EXPECT_EQ(m.Target.get(), nullptr);  // cosine -1 < 0.5 in its first frame
    world.run(2);
    EXPECT_EQ(behind.HP, 40);
    EXPECT_GT(m.transform().forward().z, 0.95f);  // only its first frame turned it
    // Two seconds at 80 units a second make about 160 units, so 150 leaves room for the slight
    // turn of the first frame.
    EXPECT_GT(m.transform().position().z, 150);
}

TEST_F(ProjectileTest, SeekerWaitsOutItsDelayThenTakesTheNearestInItsCone) {
    auto& m = missile();
    m.Speed = m.SpeedMax = 0;  // stays put while it looks
    m.Seeker = true;
    m.DistanceLock = 400;
    m.TargetTag = {"Enemy", "Ground"};
    auto& far = target("Far", {0, 100, 300}, 10, "Enemy");
    auto& near = target("Near", {10, 100, 200}, 10, "Ground");
    target("Aside", {100, 100, 20}, 10, "Enemy");  // nearest of all, outside the cone
    (void)far;
    // After 41 steps, 0.82 s, the search has not begun; the next step makes it. "Aside" has a
    // cosine of about 20 / 102 = 0.2 to the nose, too wide for the cone.
    world.step(41);
    EXPECT_EQ(m.Target.get(), nullptr);
    world.step();
    EXPECT_EQ(m.Target.get(), &near.gameObject());  // nearer wins whatever the tag order
}

TEST_F(ProjectileTest, FuseSetsTheWarheadOffHalfASecondEarly) {
    SceneObject& flash = world.spawn("Blast", &templates().transform());
    auto& m = missile();
    m.LifeTime = 1;
    m.getComponent<DamageCorvane>()->Effect = &flash;
    Ref<SceneObject> self = &m.gameObject();
    // With a life of 1 s the warhead is due at 0.5 s, so the two runs bracket it at 0.46 s and
    // 0.54 s.
    world.run(0.46f);
    EXPECT_TRUE(self);
    world.run(0.08f);
    EXPECT_FALSE(self);
    EXPECT_EQ(world.countNamed("Blast(Clone)"), 1);
}

TEST_F(ProjectileTest, MissileWithoutWarheadIsSimplyRemovedAtTheEndOfItsLife) {
    SceneObject& plain = body("Dud", {0, 100, 0}, "Bullet");
    auto& mover = plain.addComponent<MoverMissileCorvane>();
    mover.LifeTime = 1;
    Ref<SceneObject> self = &plain;
    // No half second is taken off here: without a warhead the missile is still there at 0.9 s and
    // gone by 1.1 s.
    world.run(0.9f);
    EXPECT_TRUE(self);
    world.run(0.2f);
    EXPECT_FALSE(self);
}

TEST_F(ProjectileTest, TimedFuseWithRandomTimeGoesOffBetweenHalfAndAllOfIt) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        SceneObject& grenade = body("Grenade", {0, 100, static_cast<float>(seed) * 20}, "Bullet");
        auto& d = grenade.addComponent<DamageCorvane>();
        d.TimeActive = 4;
        d.RandomTimeActive = true;
        Ref<SceneObject> self = &grenade;
        const float start = Time::time();
        // The 5 s cap ends the loop if the grenade never goes off, and the upper bound below then
        // fails instead of the test hanging.
        while (self && Time::time() - start < 5)
            world.step();
        const float after = Time::time() - start;
        EXPECT_GE(after, 2 - 0.03f);
        EXPECT_LE(after, 4 + 0.03f);
    }
}

}  // namespace
