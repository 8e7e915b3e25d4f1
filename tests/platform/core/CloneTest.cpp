// Cloning templates: deep copy, "(Clone)" names, reference remapping, placement.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
// Has one reference of each shape the remapping must reach: an object, a transform and a list of
// its own type. The plain value beside them must simply be copied.
struct Holder : Behaviour {
    Ref<SceneObject> target;
    Ref<Transform> point;
    std::vector<Ref<Holder>> peers;
    float value = 1;

    template <class V>
    void describe(V& v) {
        v("target", target);
        v("point", point);
        v("peers", peers);
        v("value", value);
    }
};

struct Fixture : ::testing::Test {
    TestWorld world;
    // A template in its own store, as content templates are.
    Scene store{"templates", -1, false};
};
}  // namespace

// The template is a chain, Soldier over Head over Muzzle. References inside that chain must point
// at the matching new objects, while one that leaves it must keep its target.
TEST_F(Fixture, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    SceneObject& outside = world.spawn("Outside");
    SceneObject& root = store.createObject("Soldier");
    SceneObject& head = store.createObject("Head", &root.transform());
    SceneObject& muzzle = store.createObject("Muzzle", &head.transform());
    auto& rootHolder = root.addComponent<Holder>();
    auto& headHolder = head.addComponent<Holder>();
    rootHolder.target = &head;
    rootHolder.point = &muzzle.transform();
    // The second entry points back at its own holder, so remapping has to handle a self reference
    // as well as one to a child.
    rootHolder.peers = {&headHolder, &rootHolder};
    rootHolder.value = 7;
    // This target lives in the world scene, outside the cloned tree, so the copy has to share it.
    headHolder.target = &outside;

    SceneObject& copy = world.scene().instantiate(root, {1, 2, 3}, Quaternion::identity());
    auto* copyHolder = copy.getComponent<Holder>();
    Transform* copyHead = copy.transform().find("Head");
    ASSERT_NE(copyHolder, nullptr);
    ASSERT_NE(copyHead, nullptr);

    EXPECT_EQ(copy.name(), "Soldier(Clone)");
    EXPECT_EQ(copyHead->gameObject().name(), "Head");  // only the root gets the suffix
    EXPECT_EQ(copyHolder->target.get(), &copyHead->gameObject());
    EXPECT_EQ(copyHolder->point.get(), copy.transform().find("Head/Muzzle"));
    ASSERT_EQ(copyHolder->peers.size(), 2u);
    EXPECT_EQ(copyHolder->peers[0].get(), copyHead->gameObject().getComponent<Holder>());
    // Position 1 held the template's own holder, so it must now be the copy's holder and not the
    // original.
    EXPECT_EQ(copyHolder->peers[1].get(), copyHolder);
    EXPECT_EQ(copyHolder->value, 7);
    EXPECT_EQ(copyHead->gameObject().getComponent<Holder>()->target.get(), &outside);
    // The template itself is untouched.
    EXPECT_EQ(rootHolder.target.get(), &head);
    // The clone belongs to the scene that instantiate was called on, not to the store its template
    // lives in.
    EXPECT_EQ(&copy.scene(), &world.scene());
}

TEST_F(Fixture, CloneAtPoseAndUnderParentKeepingLocalLayout) {
    SceneObject& panel = store.createObject("Panel");
    panel.transform().setLocalPosition({10, 20, 0});
    panel.transform().setLocalScale({2, 2, 2});
    SceneObject& canvas = world.spawn("Canvas");
    canvas.transform().setPosition({100, 0, 0});

    SceneObject& underParent = world.scene().instantiate(panel, &canvas.transform());
    EXPECT_EQ(underParent.transform().localPosition(), (Vector3{10, 20, 0}));
    // The copy keeps its local position (10, 20, 0), and the canvas at (100, 0, 0) shifts it to
    // (110, 20, 0) in the world.
    EXPECT_EQ(underParent.transform().position(), (Vector3{110, 20, 0}));
    EXPECT_EQ(underParent.transform().localScale(), (Vector3{2, 2, 2}));

    // With a pose given, the template's own position (10, 20, 0) is replaced, not added to.
    SceneObject& posed = world.scene().instantiate(panel, {0, 5, 0}, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(posed.transform().position(), (Vector3{0, 5, 0}));
    EXPECT_EQ(posed.transform().forward(), Vector3::right());
}

TEST_F(Fixture, CloneGetsItsOwnLifecycleAndTheTemplateNone) {
    // Counter has no describe, yet the clone must still receive the created pointer, because
    // onCreate increments through it.
    struct Counter : Behaviour {
        int* created = nullptr;
        void onCreate() override { ++*created; }
    };
    int created = 0;
    SceneObject& t = store.createObject("T");
    t.addComponent<Counter>().created = &created;
    EXPECT_EQ(created, 0);  // a template store runs no hooks
    world.scene().instantiate(t);
    world.scene().instantiate(t);
    // Two clones give exactly two calls; a hook run on the template as well would make it three.
    EXPECT_EQ(created, 2);
}

TEST_F(Fixture, CloningAComponentReturnsItsCopy) {
    SceneObject& root = store.createObject("Bullet");
    SceneObject& tip = store.createObject("Tip", &root.transform());
    auto& h = tip.addComponent<Holder>();
    // Passing a component clones the object it sits on and returns the matching component of the
    // copy, so the caller needs no lookup.
    Holder* copy = world.scene().instantiate(h, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &h);
    // The component's own object is what gets cloned, not its parent.
    EXPECT_EQ(copy->gameObject().name(), "Tip(Clone)");
    EXPECT_EQ(copy->transform().parent(), nullptr);
}

TEST_F(Fixture, InactiveTemplateGivesInactiveCopy) {
    SceneObject& t = store.createObject("Hidden");
    t.setActive(false);
    SceneObject& c = world.scene().instantiate(t);
    EXPECT_FALSE(c.activeSelf());
    // Lookup by name skips inactive objects, so the copy is found only after it has been
    // activated.
    EXPECT_EQ(world.scene().find("Hidden(Clone)"), nullptr);
    c.setActive(true);
    EXPECT_EQ(world.scene().find("Hidden(Clone)"), &c);
}
