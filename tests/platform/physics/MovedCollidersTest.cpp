// Colliders that move after they were built: the world must hear of every write to a collider's
// transform or to any ancestor's, however the writes are ordered within a frame, and must notice
// a collider put under (or taken from under) a rigidbody.
#include "PhysicsTestUtil.h"

#include <functional>

namespace {
// What a ray straight down at x finds, or "" for nothing.
std::string below(float x) {
    RaycastHit hit;
    if (!Physics::raycast({x, 10, 0}, Vector3::down(), hit, 20)) return "";
    return hit.collider->name();
}
}  // namespace

TEST(MovedColliders, StaticGeometryFollowsEveryWriteToItOrAnAncestor) {
    struct Case {
        const char* name;
        // Puts the box's holder at x (the box sits at the holder's origin, two levels down).
        std::function<void(Transform& top, Transform& middle, Transform& box, float x)> move;
    };
    const Case cases[] = {
        {"the box itself",
         [](Transform&, Transform&, Transform& box, float x) { box.setPosition({x, 0, 0}); }},
        {"its grandparent",
         [](Transform& top, Transform&, Transform&, float x) { top.setPosition({x, 0, 0}); }},
        {"grandparent, then parent in the same frame",
         [](Transform& top, Transform& middle, Transform&, float x) {
             top.setPosition({x - 3, 0, 0});
             middle.setLocalPosition({3, 0, 0});
         }},
        {"parent read after the grandparent's write, then the grandparent again",
         [](Transform& top, Transform& middle, Transform&, float x) {
             top.setPosition({x + 7, 0, 0});
             (void)middle.position();  // a clean parent between two writes
             top.setPosition({x, 0, 0});
         }},
        {"moved under a holder already in place",
         [](Transform& top, Transform&, Transform& box, float x) {
             Transform& holder =
                 top.gameObject().scene().createObject("holder at " + std::to_string(x)).transform();
             holder.setPosition({x, 0, 0});
             box.setParent(&holder, false);
             box.setLocalPosition({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        SceneObject& top = world.spawn("top");
        SceneObject& middle = world.spawn("middle", &top.transform());
        SceneObject& box = world.spawn("box", &middle.transform());
        addBox(box);
        world.step();
        ASSERT_EQ(below(0), "box");
        // Twice: the world keeps hearing of moves after the first.
        for (float x : {5.0f, 12.0f}) {
            const float from = box.transform().position().x;
            c.move(top.transform(), middle.transform(), box.transform(), x);
            world.step();
            EXPECT_EQ(below(x), "box") << "at " << x;
            EXPECT_EQ(below(from), "") << "left behind at " << from;
        }
    }
}

TEST(MovedColliders, AColliderPutUnderABodyBecomesPartOfItAndLeavesItAgain) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        TestWorld world;
        SceneObject& carrier = spawnAt(world, "carrier", {0, 3, 0});
        auto& body = carrier.addComponent<Rigidbody>();
        body.isKinematic = true;
        SceneObject& piece = spawnAt(world, "piece", {4, 0, 0});
        BoxCollider& box = addBox(piece, {1, 1, 1}, trigger);
        world.step();
        ASSERT_EQ(box.attachedRigidbody(), nullptr);

        piece.transform().setParent(&carrier.transform());
        world.step();
        EXPECT_EQ(box.attachedRigidbody(), &body);
        // It rides the body now.
        carrier.transform().setPosition({0, 6, 0});
        world.step();
        EXPECT_NEAR(box.bounds().center.y, 3, 1e-3f);

        piece.transform().setParent(nullptr);
        world.step();
        EXPECT_EQ(box.attachedRigidbody(), nullptr);
        carrier.transform().setPosition({0, 0, 0});
        world.step();
        EXPECT_NEAR(box.bounds().center.y, 3, 1e-3f) << "stays where it was let go";
    }
}
