// Order and count of lifecycle hooks, activation, destruction and Ref.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One log shared by all spies, so the tests can compare the order of hooks across objects. Entries
// stay until cleared, which SetUp does before each test of the fixture.
std::vector<std::string> gCalls;

class Spy : public Behaviour {
public:
    explicit Spy(std::string name = "spy") : id(std::move(name)) {}
    std::string id;
    // Turn off in tests that step frames but only care about create, enable, start, disable and
    // destroy.
    bool logFrames = true;

protected:
    void onCreate() override { gCalls.push_back(id + ":create"); }
    void onEnable() override { gCalls.push_back(id + ":enable"); }
    void onStart() override { gCalls.push_back(id + ":start"); }
    void fixedUpdate() override {
        if (logFrames) gCalls.push_back(id + ":fixed");
    }
    void update() override {
        if (logFrames) gCalls.push_back(id + ":update");
    }
    void lateUpdate() override {
        if (logFrames) gCalls.push_back(id + ":late");
    }
    void onGui() override {
        if (logFrames) gCalls.push_back(id + ":gui");
    }
    void onDisable() override { gCalls.push_back(id + ":disable"); }
    void onDestroy() override { gCalls.push_back(id + ":destroy"); }
};

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    TestWorld world;
};
}  // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    world.spawn().addComponent<Spy>();
    // Adding to an active object runs create and enable at once; start waits for the next frame
    // and comes before the first fixed update.
    EXPECT_EQ(gCalls, (Calls{"spy:create", "spy:enable"}));
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"spy:start", "spy:fixed", "spy:update", "spy:late", "spy:gui"}));
}

TEST_F(Lifecycle, SceneBatchCreatesEveryObjectBeforeEnablingAny) {
    // Components added inside a batch see each other in onCreate, as a loaded scene does.
    world.scene().beginBatch();
    world.spawn("a").addComponent<Spy>("a");
    world.spawn("b").addComponent<Spy>("b");
    EXPECT_TRUE(gCalls.empty());
    // Closing the batch runs the held-back hooks. Both objects exist by then, but the hooks go
    // object by object: a is created and enabled before b is created.
    world.scene().endBatch();
    EXPECT_EQ(gCalls, (Calls{"a:create", "a:enable", "b:create", "b:enable"}));
}

TEST_F(Lifecycle, ABatchAlsoWakesWhatOlderObjectsGainedDuringIt) {
    auto& old = world.spawn("old");
    auto& sleeper = world.spawn("sleeper");
    sleeper.setActive(false);
    // Added while its object is inactive, so it has had no hooks yet when the batch below
    // activates it.
    sleeper.addComponent<Spy>("sleeper");
    world.step();
    gCalls.clear();

    world.scene().beginBatch();
    old.addComponent<Spy>("old");  // an object from before the batch
    sleeper.setActive(true);
    world.spawn("new").addComponent<Spy>("new");
    world.scene().beginBatch();  // nested: only the outer close wakes
    world.spawn("inner").addComponent<Spy>("inner");
    world.scene().endBatch();
    // The inner endBatch has already run, but the outer batch is still open, so nothing may have
    // woken.
    EXPECT_TRUE(gCalls.empty());
    world.scene().endBatch();
    // Older objects first, then the batch's own in creation order.
    EXPECT_EQ(gCalls, (Calls{"old:create", "old:enable", "sleeper:create", "sleeper:enable",
                             "new:create", "new:enable", "inner:create", "inner:enable"}));
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationNeverCreatesOrStartsAgain) {
    auto& parent = world.spawn("parent");
    auto& spy = world.spawn("child", &parent.transform()).addComponent<Spy>();
    spy.logFrames = false;
    world.step();
    gCalls.clear();

    parent.setActive(false);
    // Only the parent was switched off: the child's own flag stays true, and the combined state is
    // what disables the spy.
    EXPECT_FALSE(spy.gameObject().activeInHierarchy());
    EXPECT_TRUE(spy.gameObject().activeSelf());
    EXPECT_FALSE(spy.isActiveAndEnabled());
    parent.setActive(true);
    // A full frame after reactivation, to show that start does not run a second time.
    world.step();
    spy.setEnabled(false);
    spy.setEnabled(false);  // no second disable
    spy.setEnabled(true);
    // The first pair comes from switching the parent off and on, the second from the spy's own
    // flag. The repeated setEnabled(false) adds nothing, and neither create nor start appears.
    EXPECT_EQ(gCalls, (Calls{"spy:disable", "spy:enable", "spy:disable", "spy:enable"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    auto& o = world.spawn();
    o.setActive(false);
    auto& spy = o.addComponent<Spy>();
    spy.logFrames = false;
    world.step();
    // Stepping a frame does not create it either; only activation does.
    EXPECT_TRUE(gCalls.empty());
    o.setActive(true);
    world.step();
    EXPECT_EQ(gCalls, (Calls{"spy:create", "spy:enable", "spy:start"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoFrameHooksAndStartsWhenFirstEnabled) {
    auto& spy = world.spawn().addComponent<Spy>();
    spy.setEnabled(false);
    world.step(2);
    // The spy was enabled when it was added, so switching it off logs a disable. Start was still
    // pending and must not run in either of the two frames.
    EXPECT_EQ(gCalls, (Calls{"spy:create", "spy:enable", "spy:disable"}));
    gCalls.clear();
    spy.setEnabled(true);
    world.step();
    // Create is not repeated, while the start that never ran happens now, ahead of the frame
    // hooks.
    EXPECT_EQ(gCalls,
              (Calls{"spy:enable", "spy:start", "spy:fixed", "spy:update", "spy:late", "spy:gui"}));
}

TEST_F(Lifecycle, DestroyedObjectReadsEmptyAtOnceAndIsRemovedAtEndOfFrame) {
    auto& parent = world.spawn("parent");
    auto& child = world.spawn("child", &parent.transform());
    auto& spy = child.addComponent<Spy>();
    spy.logFrames = false;
    world.step();
    gCalls.clear();

    Ref<SceneObject> parentRef = &parent;
    Ref<Spy> spyRef = &spy;
    world.scene().destroy(parent);
    // The Ref reads empty right after destroy, before the object is removed and before its hooks
    // run.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(spyRef);  // children go with their parent
    // The disable and destroy hooks are held back until the frame is stepped, so code running now
    // does not see them.
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(world.scene().find("child"), nullptr);
    world.step();
    EXPECT_EQ(gCalls, (Calls{"spy:disable", "spy:destroy"}));
    EXPECT_TRUE(world.scene().objects().empty());
}

TEST_F(Lifecycle, DestroyAfterDelayWaitsInGameTime) {
    auto& o = world.spawn();
    Ref<SceneObject> ref = &o;
    world.scene().destroy(o, 0.1f);
    // Each step is 0.02 s, so four fall short of the 0.1 s delay and six, at 0.12 s, pass it. The
    // test avoids checking at exactly five steps, where float rounding could decide the result.
    world.step(4);  // 0.08 s
    EXPECT_TRUE(ref);
    world.step(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto& o = world.spawn();
    auto& spy = o.addComponent<Spy>();
    spy.logFrames = false;
    world.scene().destroy(spy);
    EXPECT_EQ(o.getComponent<Spy>(), nullptr);
    world.step();
    // The spy was destroyed before its first frame, so it is disabled and destroyed without ever
    // being started.
    EXPECT_EQ(gCalls, (Calls{"spy:create", "spy:enable", "spy:disable", "spy:destroy"}));
    EXPECT_EQ(o.components().size(), 1u);  // the transform
}

TEST_F(Lifecycle, ObjectsSpawnedDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        void update() override {
            // Spawns once only; otherwise the second step would create another object and add its
            // calls to the log.
            if (done) return;
            done = true;
            scene().createObject("late").addComponent<Spy>("late");
        }
        bool done = false;
    };
    world.spawn().addComponent<Spawner>();
    world.step();
    // Create and enable run inside the spawner's update, but the new object gets no late update or
    // GUI call in that same frame.
    EXPECT_EQ(gCalls, (Calls{"late:create", "late:enable"}));
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"late:start", "late:fixed", "late:update", "late:late", "late:gui"}));
}

TEST(Ref, StaleHandleNeverReachesANewObjectInTheSameSlot) {
    TestWorld world;
    Ref<SceneObject> old = &world.spawn("old");
    // Removal completes only in the step below, after which the slot can be given to another
    // object.
    world.scene().destroy(*old.get());
    world.step();
    auto& fresh = world.spawn("fresh");  // may reuse the slot
    EXPECT_FALSE(old);
    // Comparison must tell the two handles apart even if both refer to the same slot.
    EXPECT_FALSE(old == Ref<SceneObject>(&fresh));
    EXPECT_EQ(Ref<SceneObject>(&fresh)->name(), "fresh");
}
