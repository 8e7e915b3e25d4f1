// Parent/child poses, re-parenting and point/direction transforms.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
// The world is declared first because the initialisers of both objects spawn from it. The child
// starts without a parent.
struct Rig : ::testing::Test {
    TestWorld world;
    SceneObject& parent = world.spawn("parent");
    SceneObject& child = world.spawn("child");
    void SetUp() override {
        // Parent at (10,0,0), turned 90 degrees to the right, scaled 2.
        parent.transform().setPosition({10, 0, 0});
        parent.transform().setRotation(Quaternion::euler(0, 90, 0));
        parent.transform().setLocalScale({2, 2, 2});
    }
};
}  // namespace

TEST_F(Rig, ReparentKeepsOrDropsTheWorldPose) {
    child.transform().setPosition({10, 0, 4});
    child.transform().setParent(&parent.transform(), true);
    EXPECT_EQ(child.transform().position(), (Vector3{10, 0, 4}));
    // (0,0,4) from the parent is its left side at distance 4, halved by its scale.
    EXPECT_EQ(child.transform().localPosition(), (Vector3{-2, 0, 0}));
    // Under a parent of scale 2, a world scale of 1 needs a local scale of one half.
    EXPECT_EQ(child.transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(child.transform().lossyScale(), Vector3::one());

    child.transform().setParent(nullptr, true);
    EXPECT_EQ(child.transform().position(), (Vector3{10, 0, 4}));

    child.transform().setLocalPosition({0, 0, 1});
    // With false the local values stay and the world pose changes: local z points along the
    // parent's +x and is doubled, so x is 10 + 2 * 1 = 12.
    child.transform().setParent(&parent.transform(), false);
    EXPECT_EQ(child.transform().localPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(child.transform().position(), (Vector3{12, 0, 0}));
    EXPECT_EQ(child.transform().forward(), Vector3::right());
}

TEST_F(Rig, MovingTheParentMovesTheChild) {
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, 1, 0});
    const auto before = child.transform().version();
    parent.transform().setPosition({0, 0, 0});
    // The child's version has to change although only its parent was moved, so that a comparison
    // of versions notices the new world pose.
    EXPECT_NE(child.transform().version(), before);
    EXPECT_EQ(child.transform().position(), (Vector3{0, 2, 0}));
}

TEST_F(Rig, PointsAndDirectionsRoundTrip) {
    const Transform& t = parent.transform();
    struct Case {
        Vector3 local, world;
    };
    // Each world point is the parent's position plus the local point turned and doubled: local
    // (1,0,0) turns to -z, giving (10,0,-2).
    for (const Case& c :
         {Case{{0, 0, 1}, {12, 0, 0}}, Case{{1, 0, 0}, {10, 0, -2}}, Case{{0, 3, 0}, {10, 6, 0}}}) {
        EXPECT_EQ(t.transformPoint(c.local), c.world);
        EXPECT_EQ(t.inverseTransformPoint(c.world), c.local);
    }
    EXPECT_EQ(t.transformDirection({0, 0, 1}), Vector3::right());  // unit, no scale
    // A vector takes rotation and scale but not position, hence length 2 here against 1 for the
    // direction.
    EXPECT_EQ(t.transformVector({0, 0, 1}), (Vector3{2, 0, 0}));
    EXPECT_EQ(t.inverseTransformDirection(Vector3::right()), Vector3::forward());
}

TEST_F(Rig, RotateInSelfAndWorldSpaceAndLookAt) {
    Transform& t = child.transform();
    t.setRotation(Quaternion::euler(0, 90, 0));  // facing +x
    // About world x the +x forward would not move at all, so the result tells the two spaces
    // apart.
    t.rotate({-90, 0, 0}, Space::Self);          // pitch up about its own right axis
    EXPECT_EQ(t.forward(), Vector3::up());
    t.setRotation(Quaternion::euler(0, 90, 0));
    t.rotate({0, 0, 90}, Space::World);  // roll about world z turns its forward to +y
    EXPECT_EQ(t.forward(), Vector3::up());

    t.setPosition({0, 0, 0});
    t.lookAt(Vector3{0, 0, -5});
    EXPECT_EQ(t.forward(), Vector3::back());
    t.translate({0, 0, 2});  // own forward
    EXPECT_EQ(t.position(), (Vector3{0, 0, -2}));
    // A positive quarter turn about up takes +z to +x, and therefore -z to -x.
    t.rotateAround(Vector3::zero(), Vector3::up(), 90);
    EXPECT_EQ(t.position(), (Vector3{-2, 0, 0}));
}

TEST_F(Rig, ReparentingUnderAnInactiveParentDeactivates) {
    parent.setActive(false);
    child.transform().setParent(&parent.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    // The lookup by name passes over objects that are inactive through a parent.
    EXPECT_EQ(SceneObject::find("child"), nullptr);
    child.transform().setParent(nullptr);
    // The child's own active flag was never cleared, so leaving the inactive parent is enough to
    // bring it back.
    EXPECT_TRUE(child.activeInHierarchy());
}
