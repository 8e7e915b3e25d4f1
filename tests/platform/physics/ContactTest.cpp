// Trigger and collision callbacks: phases, parties, pair rules, and handlers that destroy things.
#include "PhysicsTestUtil.h"

namespace {
// A gravity-free body moving at a constant speed.
Rigidbody& launch(SceneObject& o, Vector3 velocity) {
    auto& rb = o.addComponent<Rigidbody>();
    // Without gravity the path is a straight line, so the tests can work out positions as speed
    // times time.
    rb.useGravity = false;
    rb.setVelocity(velocity);
    return rb;
}

// The calls must be exactly: enter, one or more stays, exit.
::testing::AssertionResult enterStaysExit(const Calls& calls, const std::string& kind,
                                          const std::string& other) {
    // The kind is a one-letter prefix: "t" with "ball" gives "tenter:ball", and "c" gives
    // "center:ball", which is a collision enter and not the word centre.
    const std::string enter = kind + "enter:" + other, stay = kind + "stay:" + other,
                      exit = kind + "exit:" + other;
    // Three calls are the minimum, so that the first and last are different entries with a stay
    // between them. The size is tested first, which keeps front() and back() off an empty list.
    bool ok = calls.size() >= 3 && calls.front() == enter && calls.back() == exit;
    // Writing i + 1 < size() skips the last entry without subtracting from an unsigned size, and
    // the loop ends at the first call that is not a stay.
    for (std::size_t i = 1; ok && i + 1 < calls.size(); ++i)
        ok = calls[i] == stay;
    if (ok) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "calls:";
    for (const auto& c : calls)
        failure << " " << c;
    return failure;
}

class DestroyVisitors : public Behaviour {
protected:
    // Destroys the visitor from inside the callback, while the same contact may still have other
    // listeners waiting.
    void onTriggerEnter(Collider& other) override { destroy(other.gameObject()); }
};

class DestroySelfOnTrigger : public Behaviour {
protected:
    // Destroys the object that owns this behaviour, so behaviours added after it are the ones that
    // may miss the event.
    void onTriggerEnter(Collider&) override { destroy(gameObject()); }
};
}  // namespace

TEST(Trigger, EntersOnceStaysAndExitsOnceForBothObjects) {
    TestWorld world;
    auto& zone = spawnAt(world, "zone", {0, 0, 5});
    addBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    auto& ball = spawnAt(world, "ball", {0, 0, 0});
    ball.addComponent<SphereCollider>();
    auto& ballLog = ball.addComponent<ContactLog>();
    launch(ball, {0, 0, 5});

    world.run(2);  // in from z = 3.5 (0.7 s) to z = 6.5 (1.3 s)
    EXPECT_TRUE(enterStaysExit(zoneLog.calls, "t", "ball"));
    EXPECT_TRUE(enterStaysExit(ballLog.calls, "t", "zone"));
    // The ball is inside for 0.6 s, which is about 30 steps. The first reports the enter, leaving
    // 29 stays, and the margin allows for rounding at either edge.
    EXPECT_NEAR(zoneLog.count("tstay:ball"), 29, 2);
    EXPECT_NEAR(ball.transform().position().z, 10, 1e-3f);  // a trigger does not push
}

TEST(Trigger, ChildColliderReportsToItsObjectAndTheBodyObject) {
    TestWorld world;
    addBox(spawnAt(world, "zone", {0, 0, 5}), {2, 2, 2}, true);
    // The car has the body but no collider of its own, so what it hears comes through the sensor's
    // collider below it.
    auto& car = spawnAt(world, "car", {0, 0, 0});
    auto& carLog = car.addComponent<ContactLog>();
    auto& sensor = spawnAt(world, "sensor", {0, 0, 1}, &car.transform());
    sensor.addComponent<SphereCollider>().radius = 0.25f;
    auto& sensorLog = sensor.addComponent<ContactLog>();
    launch(car, {0, 0, 5});

    // The sensor moves from z = 1 to z = 6 and the zone ends at 6, so the sphere still overlaps
    // it. That is why no exit is expected.
    world.run(1);
    EXPECT_EQ(carLog.without("tstay"), (Calls{"tenter:zone"}));
    EXPECT_EQ(sensorLog.without("tstay"), (Calls{"tenter:zone"}));
}

TEST(Collision, LandingReportsEnterOnceWithContactsAndLeavingReportsExit) {
    TestWorld world;
    auto& floor = spawnFloor(world);
    auto& floorLog = floor.gameObject().addComponent<ContactLog>();
    auto& crate = spawnAt(world, "crate", {0, 1.5f, 0});
    auto& crateBox = addBox(crate);
    auto& crateLog = crate.addComponent<ContactLog>();
    auto& rb = crate.addComponent<Rigidbody>();

    // The crate's underside starts 1 unit up and lands after about 0.45 s, which leaves roughly a
    // second of resting contact for the stay calls.
    world.run(1.5f);
    // These are assertions that stop the test, because the code below takes the first recorded
    // collision and needs it to be the enter.
    ASSERT_EQ(crateLog.without("cstay"), (Calls{"center:floor"}));
    ASSERT_EQ(floorLog.without("cstay"), (Calls{"center:crate"}));
    EXPECT_GT(crateLog.count("cstay:floor"), 10);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    // Each side sees the other party, and normals that point at itself.
    const Collision& onCrate = crateLog.collisions.front();
    EXPECT_EQ(onCrate.collider, &floor);
    // The floor is a bare collider, so there is no body to report and the field has to be null.
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_EQ(&onCrate.gameObject(), &floor.gameObject());
    ASSERT_FALSE(onCrate.contacts.empty());
    for (const ContactPoint& p : onCrate.contacts) {
        EXPECT_TRUE(near(p.normal, Vector3::up(), 1e-3f));
        EXPECT_NEAR(p.point.y, 0, 0.1f);  // found one step into the floor at 4.4 m/s
        EXPECT_EQ(p.thisCollider, &crateBox);
    }
    // The floor comes at the falling crate from below: about sqrt(2 g 1) = 4.4 upwards.
    EXPECT_NEAR(onCrate.relativeVelocity.y, 4.4f, 0.3f);
    const Collision& onFloor = floorLog.collisions.front();
    EXPECT_EQ(onFloor.collider, &crateBox);
    EXPECT_EQ(onFloor.rigidbody, &rb);
    // The same contact seen from the floor: both the normal and the relative velocity are
    // reversed.
    EXPECT_TRUE(near(onFloor.contacts.front().normal, Vector3::down(), 1e-3f));
    EXPECT_NEAR(onFloor.relativeVelocity.y, -4.4f, 0.3f);

    // Gravity goes off before the crate is lifted to 5, so it stays there and cannot land again
    // and add another enter.
    rb.useGravity = false;
    rb.setPosition({0, 5, 0});
    world.step(3);
    EXPECT_EQ(crateLog.without("cstay"), (Calls{"center:floor", "cexit:floor"}));
    EXPECT_EQ(floorLog.without("cstay"), (Calls{"center:crate", "cexit:crate"}));
    // The exit is the last entry, and by then nothing touches, so it carries no contact points.
    EXPECT_TRUE(crateLog.collisions.back().contacts.empty());
}

TEST(Contact, WhichPairsReport) {
    // A at the origin, B overlapping it, each a unit box.
    enum Kind { Static, StaticTrigger, Kinematic, Dynamic };
    struct Case {
        Kind a, b;
        const char* expected;  // first call on A, or "" for none
    };
    // A pair reports only if at least one side has a body. Two solid boxes also need one of them
    // to be dynamic, whereas a kinematic body is enough to set off a trigger.
    const Case cases[] = {
        {Static, Static, ""},
        {Static, StaticTrigger, ""},
        {Kinematic, Static, ""},
        {Kinematic, Kinematic, ""},
        {Kinematic, StaticTrigger, "tenter:b"},
        {Dynamic, Static, "center:b"},
        {Dynamic, StaticTrigger, "tenter:b"},
        {Kinematic, Dynamic, "center:b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kinds " << c.a << " and " << c.b);
        TestWorld world;
        // Builds one party and returns its log. Static kinds get a collider but no body, which is
        // what makes them static here.
        auto make = [&](const char* name, Vector3 at, Kind kind) -> ContactLog& {
            auto& o = spawnAt(world, name, at);
            addBox(o, {1, 1, 1}, kind == StaticTrigger);
            if (kind == Kinematic || kind == Dynamic) {
                auto& rb = o.addComponent<Rigidbody>();
                rb.isKinematic = kind == Kinematic;
                rb.useGravity = false;
            }
            return o.addComponent<ContactLog>();
        };
        auto& a = make("a", {0, 0, 0}, c.a);
        // Half a unit up, the two unit boxes overlap from the start, so an enter is due without
        // any movement.
        make("b", {0, 0.5f, 0}, c.b);
        world.step(2);
        // front() must not be called on an empty log, so silence is turned into an empty string.
        // Building a std::string also makes this compare text and not pointers.
        EXPECT_EQ(a.calls.empty() ? std::string() : a.calls.front(), c.expected);
    }
}

TEST(Contact, IgnoredPairPassesThroughSilently) {
    TestWorld world;
    auto& floor = spawnFloor(world);
    auto& crate = spawnAt(world, "crate", {0, 1, 0});
    auto& box = addBox(crate);
    auto& log = crate.addComponent<ContactLog>();
    crate.addComponent<Rigidbody>();
    Physics::ignoreCollision(box, floor);
    // The query names the pair in the opposite order to the call above, so the rule must not
    // depend on which collider comes first.
    EXPECT_TRUE(Physics::world().isIgnoringCollision(floor, box));

    world.run(1);
    // Free fall for one second covers about 4.9 units, from 1 to nearly -4, so -2 is passed with
    // room to spare.
    EXPECT_LT(crate.transform().position().y, -2);
    EXPECT_TRUE(log.calls.empty());
}

TEST(Trigger, HandlersMayDestroyTheOtherPartyInRegistrationOrder) {
    TestWorld world;
    auto& zone = spawnAt(world, "zone", {0, 0, 0});
    addBox(zone, {10, 2, 2}, true);
    // Added before the destroying behaviour, so the log notes each visitor before that visitor is
    // destroyed.
    auto& zoneLog = zone.addComponent<ContactLog>();
    zone.addComponent<DestroyVisitors>();
    // The list lives outside the visitors because their own logs go away with them.
    Calls visitorCalls;
    // The order is neither alphabetical nor sorted by x, so a match can only come from
    // registration. They share a speed and a starting z, and so reach the zone in the same step.
    const std::pair<const char*, float> visitors[] = {{"b3", 3}, {"b1", -3}, {"b2", 0}};
    for (const auto& [name, x] : visitors) {  // registration order is the order here
        auto& b = spawnAt(world, name, {x, 0, -2});
        b.addComponent<SphereCollider>();
        b.addComponent<ContactLog>().sink = &visitorCalls;
        launch(b, {0, 0, 5});
    }

    world.run(1);
    // The zone registered first, so it hears first and destroys: the visitors hear nothing.
    EXPECT_EQ(zoneLog.calls, (Calls{"tenter:b3", "tenter:b1", "tenter:b2"}));
    EXPECT_TRUE(visitorCalls.empty());
    // By the end of the run the destroyed objects must be gone from the scene as well as silent.
    for (const char* name : {"b1", "b2", "b3"})
        EXPECT_EQ(world.scene().find(name), nullptr);
}

TEST(Trigger, AVisitorDestroyingItselfIsStillReportedToTheTrigger) {
    TestWorld world;
    auto& ball = spawnAt(world, "ball", {0, 0, -2});
    ball.addComponent<SphereCollider>();
    // Placed ahead of the log on the same object, so the ball is already destroyed when the log's
    // turn comes.
    ball.addComponent<DestroySelfOnTrigger>();
    Calls ballCalls;
    ball.addComponent<ContactLog>().sink = &ballCalls;
    launch(ball, {0, 0, 5});
    auto& zone = spawnAt(world, "zone", {0, 0, 0});
    addBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();

    world.run(1);
    // The trigger hears the enter although the ball is destroyed during that same contact, and
    // neither a stay nor an exit follows.
    EXPECT_EQ(zoneLog.calls, (Calls{"tenter:ball"}));
    EXPECT_TRUE(ballCalls.empty());  // destroyed by the behaviour before it on its object
    EXPECT_EQ(world.scene().find("ball"), nullptr);
}
