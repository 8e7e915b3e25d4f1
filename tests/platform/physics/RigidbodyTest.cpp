// Rigid body motion: gravity and its switches, force modes, explosions, drag, constraints,
// kinematic moves, compound shapes and clones.
#include "PhysicsTestUtil.h"

namespace {
// The collider goes on before the body. Size and mass keep their defaults, and some tests rely on
// that mass being 1, as when an impulse of 100 is read back directly as a speed.
Rigidbody& spawnBody(TestWorld& world, const char* name, Vector3 at, bool gravity = true) {
    auto& o = spawnAt(world, name, at);
    o.addComponent<SphereCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = gravity;
    return rb;
}
}  // namespace

TEST(Rigidbody, FallsUnderGravityUnlessSwitchedOffOrKinematic) {
    TestWorld world;
    auto& falling = spawnBody(world, "falling", {0, 100, 0});
    auto& floating = spawnBody(world, "floating", {10, 100, 0}, false);
    // Gravity stays switched on here, so only the kinematic flag can hold this body in place. The
    // bodies are 10 apart and never touch.
    auto& kinematic = spawnBody(world, "kinematic", {20, 100, 0});
    kinematic.isKinematic = true;

    world.run(1);
    // Fifty 0.02 s steps of semi-implicit Euler: v = -9.81, drop = g dt^2 (50 * 51 / 2).
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    // 0.0004 is the step squared and 1275 is 50 * 51 / 2, so the drop is about 5.003 and the body
    // ends near y = 94.997.
    EXPECT_NEAR(falling.transform().position().y, 100 - 9.81f * 0.0004f * 1275, 1e-2f);
    EXPECT_NEAR(floating.transform().position().y, 100, 1e-4f);
    EXPECT_NEAR(kinematic.transform().position().y, 100, 1e-4f);

    // Switched at run time: the floater starts falling, the kinematic one becomes dynamic.
    floating.useGravity = true;
    kinematic.isKinematic = false;
    falling.useGravity = false;
    world.run(1);
    // Exactly one second's worth of speed shows that nothing built up during the second in which
    // gravity had no effect on these two.
    EXPECT_NEAR(floating.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(kinematic.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);  // keeps its speed, gains no more
}

TEST(Rigidbody, ForceModesChangeVelocityByTheirRule) {
    // Mass 2, force (10, 0, 0), one 0.02 s step.
    struct Case {
        ForceMode mode;
        float beforeStep;  // dv seen at once
        float afterStep;
    };
    // Force and Acceleration wait for the step and are scaled by its length, and only Force and
    // Impulse are divided by the mass. The speeds after the step are 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 0, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 0, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 10.0f / 2},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestWorld world;
        auto& rb = spawnBody(world, "body", {0, 0, 0}, false);
        rb.mass = 2;
        rb.addForce({10, 0, 0}, c.mode);
        // Read before any step: impulses and velocity changes must show at once, while the
        // continuous modes must still leave the body at rest.
        EXPECT_NEAR(rb.velocity().x, c.beforeStep, 1e-5f);
        world.step();
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
        world.step();
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);  // forces last one step only
    }
}

TEST(Rigidbody, TorqueAndForceAtAPointTurnTheBody) {
    TestWorld world;
    auto& spinner = spawnBody(world, "spinner", {0, 0, 0}, false);
    // Damping would slow the spin and leave it short of the quarter turn checked at the end.
    spinner.angularDrag = 0;
    // VelocityChange bypasses mass and inertia, so the value passed in is the angular velocity
    // itself.
    spinner.addTorque({0, Mathf::PI / 2, 0}, ForceMode::VelocityChange);
    EXPECT_TRUE(near(spinner.angularVelocity(), {0, Mathf::PI / 2, 0}, 1e-4f));

    auto& pushed = spawnBody(world, "pushed", {5, 0, 0}, false);
    pushed.angularDrag = 0;
    // r x F = (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    pushed.addForceAtPosition({0, 0, 1}, {6, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(pushed.velocity().z, 1, 1e-4f);
    // Only the direction and a minimum are checked, since the exact spin depends on the shape's
    // inertia.
    EXPECT_LT(pushed.angularVelocity().y, -0.1f);

    world.run(1);  // radians per second: a quarter turn, +90 taking forward to right
    EXPECT_TRUE(near(spinner.transform().forward(), Vector3::right(), 1e-3f));
}

TEST(Rigidbody, MovingTheTransformTeleportsTheBody) {
    TestWorld world;
    auto& rb = spawnBody(world, "thrown", {0, 0, 0}, false);
    rb.setVelocity({1, 0, 0});
    // Five steps of 0.02 s at speed 1 move the body to x = 0.1. The teleport puts x back to 0, so
    // the next five steps must end at 0.1 again, not at 0.2.
    world.step(5);
    rb.transform().setPosition({0, 50, 0});
    world.step(5);
    EXPECT_TRUE(near(rb.transform().position(), {0.1f, 50, 0}, 1e-4f));  // kept its velocity
    EXPECT_TRUE(near(rb.position(), rb.transform().position(), 1e-5f));
}

TEST(Rigidbody, ExplosionPushesAwayAndUpWithinTheRadiusOnly) {
    TestWorld world;
    auto& nearBody = spawnBody(world, "near", {2, 0, 0}, false);
    auto& farBody = spawnBody(world, "far", {-6, 0, 0}, false);
    // At distance 11 this body is beyond the radius of 10 and must receive nothing, hence the
    // exact comparison with zero below.
    auto& outside = spawnBody(world, "outside", {0, 0, 11}, false);
    for (Rigidbody* rb : {&nearBody, &farBody, &outside})
        rb->addExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);

    const Vector3 vn = nearBody.velocity(), vf = farBody.velocity();
    EXPECT_GT(vn.x, 0);
    EXPECT_LT(vf.x, 0);
    EXPECT_GT(vn.y, 0);  // the centre is lowered by the upwards modifier
    EXPECT_GT(vf.y, 0);
    // Linear falloff: 100 * (1 - 2/10) at the near body, 100 * (1 - 6/10) at the far one.
    EXPECT_NEAR(vn.magnitude(), 80, 1e-3f);
    EXPECT_NEAR(vf.magnitude(), 40, 1e-3f);
    // Lowering the centre by 2 puts it at (0, -2, 0), so the push on a body at (2, 0, 0) points
    // along (2, 2, 0).
    EXPECT_TRUE(near(vn.normalized(), Vector3(2, 2, 0).normalized(), 1e-4f));
    EXPECT_EQ(outside.velocity(), Vector3::zero());
}

TEST(Rigidbody, DragSlowsByItsFormula) {
    TestWorld world;
    auto& rb = spawnBody(world, "slowed", {0, 0, 0}, false);
    rb.drag = 5;
    rb.angularDrag = 0.5f;
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 2, 0});
    world.step();
    // Drag divides the speed by 1 + drag * dt: 10 / 1.1 = 9.0909. Multiplying by 1 - drag * dt
    // would give 9, which the tolerance tells apart.
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 5 * 0.02f), 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 2 / (1 + 0.5f * 0.02f), 1e-4f);
}

TEST(Rigidbody, ConstraintsFreezeAxes) {
    TestWorld world;
    auto& rb = spawnBody(world, "rail", {0, 10, 0});
    // The frozen y axis has to resist both gravity and the upward part of the velocity set below.
    // Only x stays free, so one second at speed 1 ends at x = 1.
    rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ;
    rb.setFreezeRotation(true);
    EXPECT_TRUE(rb.freezeRotation());
    rb.setVelocity({1, 1, 1});
    rb.addTorque({0, 5, 0}, ForceMode::VelocityChange);
    world.run(1);
    EXPECT_TRUE(near(rb.transform().position(), {1, 10, 0}, 1e-3f));
    EXPECT_TRUE(rb.transform().rotation() == Quaternion::identity());
}

TEST(Rigidbody, KinematicMovePushesAndMassChangesApply) {
    TestWorld world;
    spawnFloor(world);
    auto& pusher = spawnAt(world, "pusher", {-2, 0.5f, 0});
    addBox(pusher);
    auto& kin = pusher.addComponent<Rigidbody>();
    kin.isKinematic = true;
    auto& crate = spawnAt(world, "crate", {0, 0.5f, 0});
    addBox(crate);
    crate.addComponent<Rigidbody>();
    world.step(10);

    for (int i = 1; i <= 50; ++i) {
        // The target is worked out from the step number, so errors do not add up: -2 + 0.06 * 50 =
        // 1. Moving 0.06 in each 0.02 s step gives the speed.
        kin.movePosition({-2 + 0.06f * i, 0.5f, 0});  // 3 m/s
        world.step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1, 1e-4f);
    // The pusher's front face ends at x = 1.5 and the crate is half a unit deep on that side, so
    // its centre belongs at 2 or beyond. The limit allows for slight overlap.
    EXPECT_GT(crate.transform().position().x, 1.9f);  // shoved ahead of the pusher

    // Heavier bodies need more force for the same change.
    auto& rb = spawnBody(world, "heavy", {0, 20, 20}, false);
    rb.mass = 4;
    // An impulse of 8 on a mass of 4 changes the speed by 2, and the new mass counts without a
    // step in between.
    rb.addForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
}

TEST(Rigidbody, CollidersOnChildrenMakeOneShape) {
    TestWorld world;
    spawnFloor(world);
    // A dumbbell: two child spheres, the body's origin between them and above the floor.
    auto& bell = spawnAt(world, "bell", {0, 3, 0});
    // The body exists before its child colliders, so they must join it as they are added.
    auto& rb = bell.addComponent<Rigidbody>();
    auto& bellLog = bell.addComponent<ContactLog>();
    ContactLog* sideLogs[2];
    int i = 0;
    for (const auto& [name, x] : {std::pair{"left", -1.0f}, std::pair{"right", 1.0f}}) {
        auto& side = spawnAt(world, name, {x, 3, 0}, &bell.transform());
        side.addComponent<SphereCollider>();
        sideLogs[i++] = &side.addComponent<ContactLog>();
    }
    world.run(2);
    // Both spheres have radius 0.5 and sit level with the body's origin, so the origin comes to
    // rest at that height.
    EXPECT_NEAR(bell.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0, 0.05f);
    // Each child touches the floor as itself; the body's object hears both pairs.
    for (ContactLog* log : sideLogs)
        EXPECT_EQ(log->without("cstay"), (Calls{"center:floor"}));
    // Two enters with the same text are expected, one for each child that touches the floor. The
    // contact's thisCollider tells them apart.
    EXPECT_EQ(bellLog.without("cstay"), (Calls{"center:floor", "center:floor"}));
    EXPECT_EQ(bellLog.collisions[0].contacts[0].thisCollider->name(), "left");
    EXPECT_EQ(bellLog.collisions[1].contacts[0].thisCollider->name(), "right");

    // A collider added later joins the shape; one taken away leaves it.
    auto& third = spawnAt(world, "third", {0, 0.5f, 2}, &bell.transform());
    third.addComponent<SphereCollider>();
    EXPECT_EQ(third.getComponent<SphereCollider>()->attachedRigidbody(), &rb);
    EXPECT_TRUE(Physics::raycast({0, 10, 2}, Vector3::down()));
    third.setActive(false);
    // The ray ends at y = 0.5, above the floor's top at 0, so the floor cannot be hit in place of
    // the missing sphere, whose top was at 1.
    EXPECT_FALSE(Physics::raycast({0, 10, 2}, Vector3::down(), 9.5f));
}

TEST(Rigidbody, ConcaveMeshOnAMovingBodyCollidesThroughItsHull) {
    TestWorld world;
    spawnFloor(world);
    auto& rock = spawnAt(world, "rock", {0, 2, 0});
    // The hull of a cube is the same cube, so the rock must settle with its centre half a unit
    // above the floor, just as a box would.
    setCubeMesh(rock.addComponent<MeshCollider>());
    rock.addComponent<Rigidbody>();
    world.run(2);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.03f);
}

TEST(Rigidbody, AddedOrRemovedAtRunTimeTakesOverTheColliders) {
    TestWorld world;
    spawnFloor(world);
    auto& rock = spawnAt(world, "rock", {0, 3, 0});
    auto& box = addBox(rock);
    world.step(5);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_NEAR(rock.transform().position().y, 3, 1e-5f);  // static until given a body

    auto& rb = rock.addComponent<Rigidbody>();
    rb.mass = 1000;
    // The collider is attached as soon as the body is added, without waiting for a step.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    // Falling 2.5 units takes about 0.71 s, which leaves the rest of the time for settling.
    world.run(1.5f);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.02f);

    // Destroys only the component. The object and its box remain, and after the step the box must
    // be found by queries as a collider without a body.
    world.scene().destroy(rb);
    world.step();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &box);
}

TEST(Rigidbody, ClonesBuildTheirOwnBodies) {
    TestWorld world;
    auto& original = spawnAt(world, "crate", {0, 10, 0});
    addBox(original);
    auto& rb = original.addComponent<Rigidbody>();
    rb.mass = 3;
    rb.drag = 0.5f;
    // Gives the original some speed before it is cloned. Otherwise the zero velocity expected of
    // the copy would prove nothing.
    world.step(10);

    auto& copy = world.scene().instantiate(original, Vector3(5, 10, 0), Quaternion::identity());
    auto* copyBody = copy.getComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->mass, 3);
    EXPECT_EQ(copyBody->drag, 0.5f);
    EXPECT_EQ(copyBody->velocity(), Vector3::zero());  // settings are copied, motion is not
    EXPECT_EQ(copy.getComponent<BoxCollider>()->attachedRigidbody(), copyBody);

    // Taken after cloning, so the comparison below shows that the original goes on falling by
    // itself.
    const float originalY = original.transform().position().y;
    world.step(10);
    // Ten steps from rest drop about 9.81 * 0.0004 * 55 = 0.216, slightly less with drag, so 0.1
    // is passed clearly.
    EXPECT_LT(copy.transform().position().y, 10 - 0.1f);
    EXPECT_LT(original.transform().position().y, originalY - 0.1f);
    EXPECT_NEAR(copy.transform().position().x, 5, 1e-4f);
}

TEST(Rigidbody, SleepingBodyWakesWhenPushed) {
    TestWorld world;
    spawnFloor(world);
    auto& crate = spawnAt(world, "crate", {0, 0.5f, 0});
    addBox(crate);
    auto& rb = crate.addComponent<Rigidbody>();
    // Long enough for the resting crate to fall asleep, which the assertion confirms before the
    // wake-up is tested.
    world.run(4);
    ASSERT_TRUE(rb.isSleeping());
    rb.setVelocity({0, 5, 0});
    world.step();
    EXPECT_FALSE(rb.isSleeping());
    // One step at speed 5 lifts the crate by 0.1, less about 0.004 for gravity, to roughly 0.596.
    // A body left asleep would still be at 0.5.
    EXPECT_GT(crate.transform().position().y, 0.55f);
}

// A body whose colliders are all triggers (or that has none) meets nothing solid, so it moves
// outside Bullet's world; in free space it must move exactly as a body with a solid shape.
TEST(Rigidbody, WithoutASolidColliderItMovesAsOneWithASolidShape) {
    enum class Shape { Solid, TriggerOnly, None };
    struct Result {
        Vector3 position, velocity, angular;
        Quaternion rotation;
    };
    // Runs one fixed script for a given shape, each time in a new world, so any difference in the
    // results comes from the shape alone.
    auto fly = [](Shape shape) {
        TestWorld world;
        auto& o = spawnAt(world, "round", {0, 50, 0});
        if (shape != Shape::None) {
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.isTrigger = shape == Shape::TriggerOnly;
        }
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = 2;
        rb.drag = 0.3f;
        // The initial velocity has an x part of 4, so a body that ignored the constraint would
        // drift visibly.
        rb.constraints = RigidbodyConstraints::FreezePositionX;
        rb.setVelocity({4, 10, -3});
        rb.setAngularVelocity({0, 2, 0});
        world.step(10);
        // Applied in mid-flight and lasting one step: 40 / 2 * 0.02 adds 0.4 to the z speed. Both
        // the mass and the clearing of forces must therefore match between the variants.
        rb.addForce({0, 0, 40});
        world.step(40);
        return Result{o.transform().position(), rb.velocity(), rb.angularVelocity(),
                      o.transform().rotation()};
    };
    const Result solid = fly(Shape::Solid);
    EXPECT_NEAR(solid.position.x, 0, 1e-5f);  // the frozen axis
    // Gravity alone would leave 10 - 9.81 = 0.19 after the 50 steps. It is the drag that brings
    // the speed below zero.
    EXPECT_LT(solid.velocity.y, 0);           // gravity took over
    for (Shape shape : {Shape::TriggerOnly, Shape::None}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const Result r = fly(shape);
        EXPECT_TRUE(near(r.position, solid.position, 1e-3f));
        EXPECT_TRUE(near(r.velocity, solid.velocity, 1e-3f));
        EXPECT_TRUE(near(r.angular, solid.angular, 1e-3f));
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped.
        EXPECT_NEAR(std::fabs(Quaternion::dot(r.rotation, solid.rotation)), 1, 1e-5f);
    }
}

TEST(Rigidbody, WithoutASolidColliderItSleepsWakesAndJoinsTheWorldWhenGivenOne) {
    TestWorld world;
    spawnFloor(world);
    auto& gate = spawnAt(world, "gate", {0, 5, 0});
    // The gate spans y from 4.5 to 5.5, so the small sphere starting at y = 8 is clear of it while
    // it falls asleep.
    addBox(gate, {4, 1, 4}, true);
    auto& round = spawnAt(world, "round", {0, 8, 0});
    auto& trigger = round.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.2f;
    auto& log = round.addComponent<ContactLog>();
    // Without stay entries the log holds just the enter and the exit, however many steps the
    // crossing takes.
    log.logStay = false;
    auto& rb = round.addComponent<Rigidbody>();
    rb.useGravity = false;

    world.run(3);
    EXPECT_TRUE(rb.isSleeping());
    rb.setVelocity({0, -5, 0});
    world.step();
    EXPECT_FALSE(rb.isSleeping());
    // At speed 5 the body drops from 8 to about 2.9, below the gate but still above the floor.
    world.run(1);  // falls through the gate: its trigger still reports
    EXPECT_EQ(log.calls, (Calls{"tenter:gate", "texit:gate"}));

    // Given a solid shape and gravity it lands on the floor instead of falling through it.
    auto& solid = round.addComponent<SphereCollider>();
    // The trigger sphere stays on the object, but only this solid one can carry it, so the resting
    // height is its radius of 0.5 and not 0.2.
    solid.radius = 0.5f;
    rb.useGravity = true;
    world.run(2);
    EXPECT_NEAR(round.transform().position().y, 0.5f, 0.05f);
}
