// Looking objects up by name, path, tag and component type.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
// Marker shares no base with Beacon below Behaviour, so a lookup for one must never return the
// other. LoudBeacon derives from Beacon and stands for the case where a search by base class has
// to find a derived component.
struct Marker : Behaviour {};
struct Beacon : Behaviour {};
struct LoudBeacon : Beacon {};
}  // namespace

TEST(Find, ByNamePathTagAndTypeSeeOnlyLiveActiveObjects) {
    TestWorld world;
    auto& pause = world.spawn("GamePause(Clone)");
    // Both this child and the root object below are called "Pause", so the queries have to tell
    // them apart by path or by order.
    auto& inner = world.spawn("Pause", &pause.transform());
    auto& other = world.spawn("Pause");  // same name, no such parent
    auto& e1 = world.spawn("e1");
    auto& e2 = world.spawn("e2");
    auto& e3 = world.spawn("e3");
    for (auto* e : {&e1, &e2, &e3})
        e->setTag("Enemy");
    e2.addComponent<Marker>();

    struct Case {
        const char* query;
        SceneObject* expected;
    };
    // A bare "Pause" gives inner, which was spawned before other. A leading slash ties the first
    // name to a root object, so "/Pause" skips inner and gives other. "Nope/Pause" must fail as a
    // whole rather than fall back to matching its last part.
    for (const Case& c : {Case{"GamePause(Clone)/Pause", &inner},
                          Case{"/GamePause(Clone)/Pause", &inner}, Case{"Pause", &inner},
                          Case{"Nope/Pause", nullptr}, Case{"/Pause", &other}, Case{"e2", &e2}}) {
        EXPECT_EQ(SceneObject::find(c.query), c.expected) << c.query;
    }
    EXPECT_EQ(SceneObject::findWithTag("Enemy"), &e1);
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Enemy"),
              (std::vector<SceneObject*>{&e1, &e2, &e3}));
    EXPECT_EQ(findObjectOfType<Marker>(), e2.getComponent<Marker>());
    EXPECT_EQ(pause.transform().find("Pause"), &inner.transform());

    // Three ways of dropping out are mixed here: e1 by its own flag, e3 by destruction and inner
    // through its parent. No frame is stepped before the lookups, so a destroyed object must
    // disappear from them at once. With inner hidden, the bare "Pause" now falls through to other.
    e1.setActive(false);
    world.scene().destroy(e3);
    pause.setActive(false);
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&e2}));
    EXPECT_EQ(SceneObject::find("GamePause(Clone)/Pause"), nullptr);
    EXPECT_EQ(SceneObject::find("Pause"), &other);
    e2.setActive(false);
    EXPECT_EQ(findObjectOfType<Marker>(), nullptr);
    // Passing true includes inactive objects, so the Marker on the switched-off e2 is found again.
    EXPECT_EQ(findObjectOfType<Marker>(true), e2.getComponent<Marker>());
}

TEST(Find, ComponentsInChildrenInHierarchyOrder) {
    TestWorld world;
    auto& root = world.spawn("root");
    auto& a = world.spawn("a", &root.transform());
    auto& b = world.spawn("b", &root.transform());
    auto& a1 = world.spawn("a1", &a.transform());
    auto* mb = &b.addComponent<Marker>();
    auto* ma1 = &a1.addComponent<Marker>();
    // mb was added before ma1, yet ma1 comes first: the walk finishes the subtree of a before it
    // moves on to its sibling b.
    EXPECT_EQ(root.getComponentsInChildren<Marker>(), (std::vector<Marker*>{ma1, mb}));
    a.setActive(false);
    // a1 is still switched on itself but lies under the inactive a, so the default search passes
    // over it and reaches mb.
    EXPECT_EQ(root.getComponentInChildren<Marker>(), mb);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
    // The upward search starts at the component's own object, so it gives the Transform of a1 and
    // not that of its parent a.
    EXPECT_EQ(ma1->getComponentInParent<Transform>(), &a1.transform());
}

TEST(Find, TagLookupsFollowCreationOrderThroughRetagsClonesAndDestroys) {
    TestWorld world;
    auto& first = world.spawn("first");
    auto& second = world.spawn("second");
    auto& third = world.spawn("third");
    // Tagged out of creation order: the answer is still the oldest.
    third.setTag("Crate");
    first.setTag("Crate");
    EXPECT_EQ(SceneObject::findWithTag("Crate"), &first);
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Crate"),
              (std::vector<SceneObject*>{&first, &third}));

    // Moving first to another tag must take it out of the Crate list. second is tagged after third
    // but was created before it, so it goes in front.
    first.setTag("Barrel");
    second.setTag("Crate");
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Crate"),
              (std::vector<SceneObject*>{&second, &third}));
    EXPECT_EQ(SceneObject::findWithTag("Barrel"), &first);

    // The clone takes its tag from third without a setTag call and, being the newest object, is
    // listed last.
    SceneObject& copy = world.scene().instantiate(third);
    EXPECT_EQ(copy.tag(), "Crate");
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Crate"),
              (std::vector<SceneObject*>{&second, &third, &copy}));

    world.scene().destroy(second);
    world.scene().destroy(third);
    world.step(1);
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Crate"), (std::vector<SceneObject*>{&copy}));
    // Going back to kUntagged has to remove the last Crate entry, so the lookup gives null and not
    // a stale object.
    copy.setTag(std::string(kUntagged));
    EXPECT_EQ(SceneObject::findWithTag("Crate"), nullptr);
    EXPECT_EQ(copy.tag(), kUntagged);
}

TEST(Find, LookupsByBaseClassAnswerTheSameEveryTime) {
    TestWorld world;
    auto& plain = world.spawn("plain");
    auto& marked = world.spawn("marked");
    marked.addComponent<Marker>();
    // Asked twice each: the second answer comes from what the first one learned.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(plain.getComponent<Behaviour>(), nullptr) << pass;
        EXPECT_EQ(plain.getComponent<Marker>(), nullptr) << pass;
        EXPECT_EQ(marked.getComponent<Behaviour>(), marked.getComponent<Marker>()) << pass;
        EXPECT_NE(marked.getComponent<Marker>(), nullptr) << pass;
        // Transform is a Component too and comes before the Marker, so asking for the widest base
        // class gives the transform.
        EXPECT_EQ(marked.getComponent<Component>(), &marked.transform()) << pass;
    }
}

// A lookup that found nothing is remembered per class; the answer must follow every way a
// component of that class (or of a class derived from it) comes and goes.
TEST(Find, ByTypeFollowsComponentsArrivingAndLeavingAfterAMiss) {
    TestWorld world;
    auto& a = world.spawn("a");
    // This Marker keeps the scene from being empty of behaviours, and the last check of the test
    // shows that the traffic in Beacons left it alone.
    a.addComponent<Marker>();
    EXPECT_EQ(findObjectOfType<Beacon>(), nullptr);
    EXPECT_TRUE(world.scene().findObjectsOfType<Beacon>().empty());

    auto& b = world.spawn("b");
    Beacon& added = b.addComponent<Beacon>();
    EXPECT_EQ(findObjectOfType<Beacon>(), &added);

    // This destroys the component and leaves its object b alive, so the lookup has to follow
    // components and not just objects.
    world.scene().destroy(added);
    EXPECT_EQ(findObjectOfType<Beacon>(), nullptr);  // gone at once, before the frame ends
    world.step();
    EXPECT_EQ(findObjectOfType<Beacon>(), nullptr);

    // A derived class answers for its base, also when first met through the base.
    auto& c = world.spawn("c");
    LoudBeacon& loud = c.addComponent<LoudBeacon>();
    EXPECT_EQ(findObjectOfType<Beacon>(), &loud);
    EXPECT_EQ(findObjectOfType<LoudBeacon>(), &loud);

    // Inactive: found only when asked for; a clone brings its own.
    c.setActive(false);
    EXPECT_EQ(findObjectOfType<Beacon>(), nullptr);
    EXPECT_EQ(findObjectOfType<Beacon>(true), &loud);
    SceneObject& copy = world.scene().instantiate(c);
    // The clone of an inactive object starts inactive as well, so it must be switched on before
    // the default lookup can see it. The original stays off, which is why the search with true
    // then counts 2.
    copy.setActive(true);
    EXPECT_EQ(findObjectOfType<Beacon>(), copy.getComponent<LoudBeacon>());
    EXPECT_EQ(world.scene().findObjectsOfType<Beacon>(true).size(), 2u);

    world.scene().destroy(copy);
    world.scene().destroy(c);
    world.step();
    EXPECT_EQ(findObjectOfType<Beacon>(true), nullptr);
    EXPECT_EQ(findObjectOfType<Marker>(), a.getComponent<Marker>());
}
