// Ray casts, line casts and sphere overlaps: what they report and what they skip.
#include "PhysicsTestUtil.h"

#include <functional>

namespace {
// Keeps the order of the hits, so comparing the result with a list also checks the sorting.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(h.collider->name());
    return out;
}

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const auto* c : colliders)
        out.push_back(c->name());
    return out;
}

Rigidbody& addFloatingBody(SceneObject& o) {
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    return rb;
}
}  // namespace

// Each row builds its own scene, casts one ray and lists the expected hit. The collider and the
// rigidbody are named separately because a hit on a child collider belongs to the body on its
// parent.
TEST(Raycast, ClosestHitReportsWhereWhatAndWhose) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&)> build;
        Vector3 origin, direction;
        Vector3 point, normal;
        float distance;
        const char* collider;
        const char* rigidbody;  // empty: none
    };
    const Case cases[] = {
        {"static box",
         [](TestWorld& w) {
             // Depth 2 around z = 5 puts the near face at z = 4, facing back along the ray.
             addBox(spawnAt(w, "box", {0, 0, 5}), {2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 4},
         {0, 0, -1},
         4,
         "box",
         ""},
        {"scaled sphere on a body",
         [](TestWorld& w) {
             auto& ball = spawnAt(w, "ball", {0, 0, 10});
             // The scale doubles the default radius of 0.5 to 1, so the surface is met at 10 - 1 =
             // 9.
             ball.transform().setLocalScale({2, 2, 2});
             ball.addComponent<SphereCollider>();
             addFloatingBody(ball);
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 9},
         {0, 0, -1},
         9,
         "ball",
         "ball"},
        {"child of a compound body",
         [](TestWorld& w) {
             auto& car = spawnAt(w, "car", {0, 0, 6});
             addFloatingBody(car).isKinematic = true;
             // The roof spans y from 1.5 to 2.5, so the ray at y = 0 passes beneath it and meets
             // the bumper at 5 - 0.5 = 4.5. The hit must name the bumper as collider but the car
             // as body.
             addBox(spawnAt(w, "roof", {0, 2, 6}, &car.transform()));
             addBox(spawnAt(w, "bumper", {0, 0, 5}, &car.transform()));
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 4.5f},
         {0, 0, -1},
         4.5f,
         "bumper",
         "car"},
        {"capsule lying along x, hit on its cap",
         [](TestWorld& w) {
             auto& c = spawnAt(w, "pipe", {0, 0, 5}).addComponent<CapsuleCollider>();
             // The height includes both caps, so a capsule of height 3 ends 1.5 from its centre.
             // The ray from x = 10 therefore travels 8.5.
             c.height = 3;
             c.direction = 0;
         },
         {10, 0, 5},
         {-1, 0, 0},
         {1.5f, 0, 5},
         {1, 0, 0},
         8.5f,
         "pipe",
         ""},
        {"rotated mesh quad",
         [](TestWorld& w) {
             auto& wall = spawnAt(w, "wall", {0, 0, 3});
             wall.transform().setEulerAngles({0, 90, 0});  // the quad faced +x, now -z
             wall.addComponent<MeshCollider>().setMesh(
                 {{0, -1, -1}, {0, -1, 1}, {0, 1, 1}, {0, 1, -1}}, {0, 1, 2, 0, 2, 3});
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 3},
         {0, 0, -1},
         3,
         "wall",
         ""},
        {"terrain from its corner",
         [](TestWorld& w) {
             // A terrain extends from its object's position towards +x and +z, so this one covers
             // -5 to 5 on both axes and the ray comes down in its middle. Heights are fractions of
             // size.y: 1 + 0.5 * 4 = 3.
             auto& t = spawnAt(w, "ground", {-5, 1, -5}).addComponent<TerrainCollider>();
             t.size = {10, 4, 10};
             t.setHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f});
         },
         {0, 10, 0},
         {0, -1, 0},
         {0, 3, 0},
         {0, 1, 0},
         7,
         "ground",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per row keeps the shapes of earlier rows out of the ray's way.
        TestWorld world;
        c.build(world);
        world.step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(c.origin, c.direction, hit));
        EXPECT_TRUE(near(hit.point, c.point, 1e-3f));
        EXPECT_TRUE(near(hit.normal, c.normal, 1e-3f));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(hit.collider->name(), c.collider);
        // The hit's transform is that of the collider's own object, so for the compound body it is
        // the bumper's and not the car's.
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody() ? hit.rigidbody()->name() : std::string(), c.rigidbody);
    }
}

TEST(Raycast, StartsInsideAShapeWithoutHittingIt) {
    TestWorld world;
    // This box spans -1 to 1 on every axis, so the ray starts at its centre and leaves through its
    // far side. That exit must not count as a hit, or "around" would be reported before "ahead".
    addBox(spawnAt(world, "around", {0, 0, 0}), {2, 2, 2});
    addBox(spawnAt(world, "ahead", {0, 0, 5}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "ahead");
}

TEST(Raycast, CollectAllReturnsEachColliderOnTheSegmentNearestFirst) {
    TestWorld world;
    // Registered out of distance order; nothing here is left to Bullet's tree order.
    setCubeMesh(spawnAt(world, "mesh", {0, 0, 14}).addComponent<MeshCollider>());
    auto& body = spawnAt(world, "body", {0, 0, 10});
    addFloatingBody(body);
    // The two children share one body but must come back as separate hits. The farther one is
    // added first, so the order of creation cannot pass for the order of distance.
    addBox(spawnAt(world, "childFar", {0, 0, 10.5f}, &body.transform()), {1, 1, 0.5f});
    addBox(spawnAt(world, "childNear", {0, 0, 9.5f}, &body.transform()), {1, 1, 0.5f});
    addBox(spawnAt(world, "trigger", {0, 0, 4}), {1, 1, 1}, true);
    addBox(spawnAt(world, "near", {0, 0, 2}));
    spawnAt(world, "ball", {0, 0, 6}).addComponent<SphereCollider>();
    // Its near face is at 29.5, past the cast length of 20. The next box spans x from 2.5 to 3.5,
    // so the ray misses it sideways.
    addBox(spawnAt(world, "beyond", {0, 0, 30}));
    addBox(spawnAt(world, "aside", {3, 0, 8}));
    world.step();

    const auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 20);
    EXPECT_EQ(names(hits), (Calls{"near", "trigger", "ball", "childNear", "childFar", "mesh"}));
    // Each distance is the centre's z minus half the depth: 2 - 0.5 = 1.5 for "near", 9.5 - 0.25 =
    // 9.25 for "childNear", 14 - 0.5 = 13.5 for the mesh.
    const float expected[] = {1.5f, 3.5f, 5.5f, 9.25f, 10.25f, 13.5f};
    // A wrong number of hits has only been recorded as a failure by now, so the loop stops at the
    // shorter of the two lists.
    for (std::size_t i = 0; i < hits.size() && i < std::size(expected); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f) << hits[i].collider->name();
        EXPECT_TRUE(near(hits[i].point, {0, 0, expected[i]}, 1e-3f));
    }
    EXPECT_EQ(hits[3].rigidbody(), body.getComponent<Rigidbody>());
}

// The objects stand in a row along the ray, two units apart, so whatever passes the filter appears
// in order of distance. Disabled, inactive and destroyed ones must not appear under any mask, not
// even kAll.
TEST(Raycast, FiltersByLayerTriggersAndLiveness) {
    TestWorld world;
    addBox(spawnAt(world, "plain", {0, 0, 2}));
    auto& ignored = spawnAt(world, "ignored", {0, 0, 4});
    // The default mask leaves this layer out, which is why "ignored" turns up only in the kAll
    // row.
    ignored.setLayer(Layers::IgnoreRaycast);
    addBox(ignored);
    addBox(spawnAt(world, "trigger", {0, 0, 6}), {1, 1, 1}, true);
    auto& special = spawnAt(world, "special", {0, 0, 8});
    special.setLayer(8);
    addBox(special);
    addBox(spawnAt(world, "disabled", {0, 0, 10})).setEnabled(false);
    auto& inactive = spawnAt(world, "inactive", {0, 0, 12});
    addBox(inactive);
    inactive.setActive(false);
    auto& doomed = spawnAt(world, "destroyed", {0, 0, 14});
    addBox(doomed);
    world.step();
    // No step may come between this call and the queries below, as they check that the object is
    // already hidden while its destruction is pending.
    world.scene().destroy(doomed);  // gone for queries at once, though freed at frame end

    struct Case {
        std::uint32_t mask;
        QueryTriggers triggers;
        Calls expected;
    };
    const Case cases[] = {
        {Layers::kDefaultRaycastMask, QueryTriggers::Collide, {"plain", "trigger", "special"}},
        {Layers::kAll, QueryTriggers::Collide, {"plain", "ignored", "trigger", "special"}},
        {Layers::kDefaultRaycastMask, QueryTriggers::Ignore, {"plain", "special"}},
        {Layers::mask(8), QueryTriggers::Collide, {"special"}},
        {Layers::mask(3), QueryTriggers::Collide, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask);
        EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 50, c.mask, c.triggers)),
                  c.expected);
        RaycastHit hit;
        // The single cast must agree with the full list: it hits exactly when the list is not
        // empty, and then returns the first entry. Layer 3 holds nothing, so its row checks the
        // miss.
        const bool any = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 50, c.mask, c.triggers);
        ASSERT_EQ(any, !c.expected.empty());
        if (any) {
            EXPECT_EQ(hit.collider->name(), c.expected.front());
        }
    }
}

TEST(Raycast, LinecastStopsAtTheEndPoint) {
    TestWorld world;
    addBox(spawnAt(world, "box", {0, 0, 5}));
    RaycastHit hit;
    // The box's near face is at z = 4.5, so a segment ending at 4.4 falls short and one ending at
    // 4.6 just enters it. The distance is measured to the face, not to the end point.
    EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 4.4f}, hit));
    ASSERT_TRUE(Physics::linecast({0, 0, 0}, {0, 0, 4.6f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(Raycast, SeesCollidersSetUpThisFrameAndMovesAfterSync) {
    TestWorld world;
    // Fields and pose set after the component was added (and enabled) still count.
    auto& box = addBox(world.spawn("box"));
    // No step runs before the first cast, so the query itself has to pick up the late size and
    // pose: the near face is at 10 - 4 / 2 = 8.
    box.size = {4, 4, 4};
    box.transform().setPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-3f);

    world.step();
    box.transform().setPosition({0, 0, 20});
    // Brings the moved pose to the physics side without advancing time. The near face is then at
    // 20 - 2 = 18.
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 18, 1e-3f);
}

TEST(OverlapSphere, TestsTheShapesNotTheirBoxes) {
    TestWorld world;
    addBox(spawnAt(world, "cube", {0, 0, 0}), {2, 2, 2});
    spawnAt(world, "ball", {5, 0, 0}).addComponent<SphereCollider>();
    auto& body = spawnAt(world, "body", {0, 0, 8});
    addFloatingBody(body);
    // Left covers x from -1.5 to -0.5 and right from 0.5 to 1.5. A sphere of radius 0.3 at x = 1.2
    // reaches down to 0.9 and finds only the right one, while radius 0.6 at x = 0 passes both
    // inner faces.
    addBox(spawnAt(world, "left", {-1, 0, 8}, &body.transform()));
    addBox(spawnAt(world, "right", {1, 0, 8}, &body.transform()));
    auto& hidden = spawnAt(world, "hidden", {0, 5, 0});
    // The last two rows place the same sphere around this box; only the mask differs, so the layer
    // alone decides the result.
    hidden.setLayer(8);
    addBox(hidden);
    world.step();

    struct Case {
        Vector3 centre;
        float radius;
        std::uint32_t mask;
        Calls expected;
    };
    const Case cases[] = {
        // The cube's corner is sqrt(3)/2 = 0.866 from this centre.
        {{1.5f, 1.5f, 1.5f}, 0.8f, Layers::kAll, {}},
        {{1.5f, 1.5f, 1.5f}, 0.9f, Layers::kAll, {"cube"}},
        // The ball's surface is 0.5 from its centre, 1.2 from this one.
        {{5, 1.2f, 0}, 0.65f, Layers::kAll, {}},
        {{5, 1.2f, 0}, 0.75f, Layers::kAll, {"ball"}},
        {{1.2f, 0, 8}, 0.3f, Layers::kAll, {"right"}},
        {{0, 0, 8}, 0.6f, Layers::kAll, {"left", "right"}},
        {{0, 5, 0}, 1, Layers::kAll, {"hidden"}},
        {{0, 5, 0}, 1, Layers::kDefaultRaycastMask & ~Layers::mask(8), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius);
        EXPECT_EQ(names(Physics::overlapSphere(c.centre, c.radius, c.mask)), c.expected);
    }
}

TEST(Collider, BoundsFollowShapeScaleAndBody) {
    TestWorld world;
    auto& o = spawnAt(world, "o", {1, 2, 3});
    o.transform().setLocalScale({2, 1, 1});
    auto& box = addBox(o, {1, 2, 3});
    // The offset is in local units and is scaled with the object: the world centre is x = 1 + 0.5
    // * 2 = 2, and the width is 1 * 2 = 2, giving a span from 1 to 3.
    box.center = {0.5f, 0, 0};
    world.step();
    const Bounds b = box.bounds();
    EXPECT_TRUE(near(b.center, {2, 2, 3}, 1e-4f));
    EXPECT_TRUE(near(b.size(), {2, 2, 3}, 1e-4f));
    // A point outside is clamped to the bounds axis by axis, so x = 10 becomes 3. The point in the
    // next check lies inside and comes back unchanged.
    EXPECT_TRUE(near(box.closestPointOnBounds({10, 2, 3}), {3, 2, 3}, 1e-4f));
    EXPECT_TRUE(near(box.closestPointOnBounds({2, 2.5f, 3}), {2, 2.5f, 3}, 1e-4f));
}
