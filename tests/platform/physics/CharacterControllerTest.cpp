// The character controller: grounding, steps, walls, triggers and ray casts.
#include "PhysicsTestUtil.h"

namespace {
// Walks at a constant speed with the controller's own gravity, as a player script would.
class Walker : public Behaviour {
public:
    // Read again on each update, so a test can change course between runs by assigning to it.
    Vector3 speed;
    bool grounded = false;

protected:
    // The controller is used without a null check, so the object must carry a CharacterController
    // before its first update.
    void update() override { grounded = getComponent<CharacterController>()->simpleMove(speed); }
};

// Holds references to things living in the test world, so it must not be used after that world is
// gone.
struct Player {
    SceneObject& object;
    CharacterController& controller;
    Walker& walker;
};

Player spawnPlayer(TestWorld& world, Vector3 at) {
    auto& o = spawnAt(world, "player", at);
    auto& cc = o.addComponent<CharacterController>();
    auto& walker = o.addComponent<Walker>();
    return {o, cc, walker};
}
}  // namespace

TEST(CharacterController, DroppedOnAFloorBecomesGrounded) {
    TestWorld world;
    spawnFloor(world);
    Player p = spawnPlayer(world, {0, 3, 0});
    // One step is far too short to fall from a height of 3, so the controller must still report
    // being in the air.
    world.step();
    EXPECT_FALSE(p.controller.isGrounded());
    world.run(1);
    EXPECT_TRUE(p.controller.isGrounded());
    EXPECT_TRUE(p.walker.grounded);
    // The capsule's centre rests half its height above the floor.
    EXPECT_NEAR(p.object.transform().position().y, 1, 0.02f);
    // The second run checks that the rest is stable, with no sinking, bouncing or flickering of
    // the grounded state.
    world.run(1);
    EXPECT_TRUE(p.controller.isGrounded());
    EXPECT_NEAR(p.object.transform().position().y, 1, 0.02f);
    EXPECT_NEAR(p.controller.velocity().magnitude(), 0, 0.2f);
}

TEST(CharacterController, ClimbsLowStepsAndIsBlockedByHighOnes) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The climbing limit is bracketed between 0.28 and 0.36 rather than tested at its exact value.
    const Case cases[] = {{0.2f, true}, {0.28f, true}, {0.36f, false}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.stepHeight);
        TestWorld world;
        spawnFloor(world);
        // A wide step whose near face is at x = 2.
        addBox(spawnAt(world, "step", {4, c.stepHeight / 2, 0}), {4, c.stepHeight, 10});
        // Starts 0.05 above the resting height and settles for half a second, so that walking
        // begins from the ground.
        Player p = spawnPlayer(world, {0, 1.05f, 0});
        world.run(0.5f);
        ASSERT_TRUE(p.controller.isGrounded());
        p.walker.speed = {2, 0, 0};
        world.run(2);
        const Vector3 at = p.object.transform().position();
        if (c.climbs) {
            // At 2 units a second for 2 seconds the free path ends near x = 4, so passing 3 means
            // the player is well beyond the face at 2.
            EXPECT_GT(at.x, 3);
            EXPECT_NEAR(at.y, 1 + c.stepHeight, 0.03f);
            EXPECT_TRUE(p.controller.isGrounded());
        } else {
            EXPECT_NEAR(at.x, 1.5f, 0.03f);  // the capsule's side against the face
            EXPECT_NEAR(at.y, 1, 0.03f);
            EXPECT_TRUE(hasAny(p.controller.collisionFlags(), CollisionFlags::Sides));
        }
    }
}

TEST(CharacterController, SlidesAlongAWallItRunsInto) {
    TestWorld world;
    spawnFloor(world);
    addBox(spawnAt(world, "wall", {0, 2, 3}), {20, 4, 1});  // its face at z = 2.5
    Player p = spawnPlayer(world, {0, 1.05f, 0});
    world.run(0.5f);
    p.walker.speed = {2, 0, 2};
    world.run(2);
    const Vector3 at = p.object.transform().position();
    // The wall face at 2.5 less the capsule radius of 0.5.
    EXPECT_NEAR(at.z, 2, 0.03f);
    EXPECT_GT(at.x, 3);  // kept its sideways speed along the wall
    EXPECT_TRUE(p.controller.isGrounded());
}

TEST(CharacterController, WalkingIntoATriggerReportsToBothAndRaysHitIt) {
    TestWorld world;
    spawnFloor(world);
    auto& zone = spawnAt(world, "zone", {3, 1, 0});
    addBox(zone, {1, 2, 4}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    Player p = spawnPlayer(world, {0, 1.05f, 0});
    auto& playerLog = p.object.addComponent<ContactLog>();
    // The number of stay calls depends on how many steps the crossing takes. Leaving them out
    // allows an exact comparison below.
    playerLog.logStay = zoneLog.logStay = false;
    world.run(0.5f);
    p.walker.speed = {2, 0, 0};
    // The walk covers about 5 units. The zone ends at x = 3.5, so the capsule is clear of it once
    // its centre passes 4.
    world.run(2.5f);
    p.walker.speed = {};
    world.step();

    EXPECT_EQ(zoneLog.calls, (Calls{"tenter:player", "texit:player"}));
    EXPECT_EQ(playerLog.calls, (Calls{"tenter:zone", "texit:zone"}));

    RaycastHit hit;
    const Vector3 at = p.object.transform().position();
    // The ray starts 5 units to the left of the player, with the zone in between. Triggers must be
    // ignored or the zone would be hit first. The capsule's side is then 5 - 0.5 = 4.5 away.
    ASSERT_TRUE(Physics::raycast(at + Vector3(-5, 0, 0), Vector3::right(), hit, 10,
                                 Layers::kDefaultRaycastMask, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, &p.controller);
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
}
