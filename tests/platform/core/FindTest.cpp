// Looking objects up by name, path, tag and component type.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
struct Marker : Behaviour {};
}  // namespace

TEST(Find, ByNamePathTagAndTypeSeeOnlyLiveActiveObjects) {
    TestWorld world;
    auto& pause = world.spawn("GamePause(Clone)");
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

    e1.setActive(false);
    world.scene().destroy(e3);
    pause.setActive(false);
    EXPECT_EQ(SceneObject::findGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&e2}));
    EXPECT_EQ(SceneObject::find("GamePause(Clone)/Pause"), nullptr);
    EXPECT_EQ(SceneObject::find("Pause"), &other);
    e2.setActive(false);
    EXPECT_EQ(findObjectOfType<Marker>(), nullptr);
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
    EXPECT_EQ(root.getComponentsInChildren<Marker>(), (std::vector<Marker*>{ma1, mb}));
    a.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), mb);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(ma1->getComponentInParent<Transform>(), &a1.transform());
}
