// Which per-frame hooks a class gets called for, the order behaviours run in, and the
// remembered activity of objects in the hierarchy.
#include "platform/core/ComponentType.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Shared by the behaviours below, which append one "id:hook" entry per call, so its order is the
// order in which hooks ran. Being global it outlives a fixture, and has to be emptied between
// tests.
std::vector<std::string> gCalls;
using Calls = std::vector<std::string>;

struct Named : Behaviour {
    // add() sets this after addComponent returns, so a hook that ran during that call would be
    // logged under "?".
    std::string id = "?";
    void log(const char* hook) { gCalls.push_back(id + ":" + hook); }
};
// Overrides spread over public, protected and private sections, and inherited ones.
struct Quiet : Named {};
struct UpdateOnly : Named {
    void update() override { log("update"); }
};
struct LateOnly : Named {
protected:
    void lateUpdate() override { log("late"); }
};
struct FixedAndGui : Named {
private:
    void fixedUpdate() override { log("fixed"); }
    void onGui() override { log("gui"); }
};
// Overrides nothing itself, so its late hook can be detected only by looking at what it inherits.
struct InheritsLate : LateOnly {};
struct AddsUpdate : LateOnly {
    void update() override { log("update"); }
};
struct Every : Named {
protected:
    void fixedUpdate() override { log("fixed"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onGui() override { log("gui"); }
};

// Turns a hook's enumerator into a one-bit mask: value 2 gives 1 << 2 = 4. The result must match
// the layout of the hooks field of the component type, and eight bits leave room for enumerator
// values 0 to 7.
constexpr std::uint8_t bit(BehaviourHook h) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(h));
}
constexpr std::uint8_t kFixed = bit(BehaviourHook::FixedUpdate);
constexpr std::uint8_t kUpdate = bit(BehaviourHook::Update);
constexpr std::uint8_t kLate = bit(BehaviourHook::LateUpdate);
constexpr std::uint8_t kGui = bit(BehaviourHook::OnGui);

class HookDispatch : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // Spawns an object carrying one T and uses the same id for the object's name and the log
    // entries. Without a parent the object becomes a root.
    template <class T>
    T& add(const std::string& id, Transform* parent = nullptr) {
        auto& b = world.spawn(id, parent).addComponent<T>();
        b.id = id;
        return b;
    }
    TestWorld world;
};
}  // namespace

// Reads the masks straight from the type records without spawning anything, so detection may not
// depend on an instance having run.
TEST_F(HookDispatch, TypesKnowWhichHooksTheyOverride) {
    struct Case {
        const char* name;
        std::uint8_t hooks, expected;
    };
    const Case cases[] = {
        {"none", componentTypeOf<Quiet>().hooks, 0},
        {"public", componentTypeOf<UpdateOnly>().hooks, kUpdate},
        {"protected", componentTypeOf<LateOnly>().hooks, kLate},
        {"private", componentTypeOf<FixedAndGui>().hooks, static_cast<std::uint8_t>(kFixed | kGui)},
        {"inherited", componentTypeOf<InheritsLate>().hooks, kLate},
        {"inherited plus own", componentTypeOf<AddsUpdate>().hooks,
         static_cast<std::uint8_t>(kLate | kUpdate)},
        {"all", componentTypeOf<Every>().hooks,
         static_cast<std::uint8_t>(kFixed | kUpdate | kLate | kGui)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hooks, c.expected) << c.name;
}

// A pass finishes for all its behaviours before the next one starts, which is why "e:fixed" comes
// ahead of "u:update" although u was added first. Within a pass the order is that of the add
// calls. q overrides no hook and leaves no entry.
TEST_F(HookDispatch, EachPassRunsItsBehavioursInTheOrderTheyWentLive) {
    add<UpdateOnly>("u");
    add<FixedAndGui>("fg");
    add<Quiet>("q");
    add<Every>("e");
    add<AddsUpdate>("ul");
    add<InheritsLate>("l");
    world.step();
    EXPECT_EQ(gCalls, (Calls{"fg:fixed", "e:fixed",                          // fixed step
                             "u:update", "e:update", "ul:update",            // update
                             "e:late", "ul:late", "l:late", "fg:gui", "e:gui"}));
}

TEST_F(HookDispatch, ReEnabledBehaviourRunsAfterThoseThatStayedLive) {
    auto& first = add<Every>("a");
    add<UpdateOnly>("b");
    auto& third = add<AddsUpdate>("c");
    world.step();
    first.setEnabled(false);
    third.gameObject().setActive(false);
    // Runs a frame with both of them out, so that they truly leave the passes before they return.
    world.step();
    // The order of these two lines shows in the result: a rejoins before c, both behind b, which
    // never left. The update pass therefore reads b, a, c instead of a, b, c.
    first.setEnabled(true);
    third.gameObject().setActive(true);
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"a:fixed", "b:update", "a:update", "c:update", "a:late", "c:late",
                             "a:gui"}));
}

TEST_F(HookDispatch, ChangesDuringAPassTakeEffectAtOnceForLeaversAndNextFrameForJoiners) {
    // The first behaviour switches the others during its update.
    struct Switcher : Named {
        Behaviour* stop = nullptr;
        Behaviour* resume = nullptr;
        void update() override {
            log("update");
            // Lets the first frame pass as a plain update. Only stop is tested, so resume must be
            // set whenever stop is.
            if (!stop) return;
            stop->setEnabled(false);
            resume->setEnabled(true);
        }
    };
    auto& sw = add<Switcher>("s");
    auto& leaver = add<Every>("leaver");
    auto& joiner = add<Every>("joiner");
    world.step();
    // joiner is switched off before the frame, so it misses the fixed pass. leaver still gets its
    // fixed call, because the switch happens later, in the update of s.
    joiner.setEnabled(false);
    sw.stop = &leaver;
    sw.resume = &joiner;
    gCalls.clear();
    world.step();
    // The leaver is skipped from its update on; the joiner is back in the late pass.
    EXPECT_EQ(gCalls, (Calls{"leaver:fixed", "s:update", "joiner:late", "joiner:gui"}));
    gCalls.clear();
    // s switches the same two again in this frame. Enabling a behaviour that is already enabled
    // must not move it or enter it twice, so joiner is logged once per pass.
    world.step();
    EXPECT_EQ(gCalls, (Calls{"joiner:fixed", "s:update", "joiner:update", "joiner:late",
                             "joiner:gui"}));
}

TEST_F(HookDispatch, DestroyedBehaviourLeavesEveryPass) {
    auto& gone = add<Every>("gone");
    add<Every>("kept");
    world.step();
    world.scene().destroy(gone.gameObject());
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"kept:fixed", "kept:update", "kept:late", "kept:gui"}));
}

TEST_F(HookDispatch, ActivityInTheHierarchyFollowsEveryChange) {
    auto& root = world.spawn("root");
    auto& mid = world.spawn("mid", &root.transform());
    auto& leaf = world.spawn("leaf", &mid.transform());
    auto& other = world.spawn("other");
    EXPECT_TRUE(leaf.activeInHierarchy());

    root.setActive(false);
    EXPECT_FALSE(mid.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    // No setActive call is made on leaf here, so the remembered activity must be refreshed by the
    // change of parent alone.
    leaf.transform().setParent(&other.transform());  // out from under the inactive root
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(mid.activeInHierarchy());
    mid.transform().setParent(nullptr);
    EXPECT_TRUE(mid.activeInHierarchy());
    // The opposite direction: moving under an inactive parent must switch mid off, though its own
    // flag is still on.
    mid.transform().setParent(&root.transform());
    EXPECT_FALSE(mid.activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(mid.activeInHierarchy());

    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    leaf.setActive(false);
    other.setActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy());  // its own flag still holds it
    leaf.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());

    // A copy of an inactive object is inactive, and so is everything below it.
    mid.setActive(false);
    auto& copy = world.scene().instantiate(root);
    // leaf was moved to other earlier, so mid is the one child left to copy. The assert also
    // guards the child(0) access below.
    ASSERT_EQ(copy.transform().childCount(), 1u);
    const SceneObject& copiedMid = copy.transform().child(0)->gameObject();
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copiedMid.activeInHierarchy());
    // The copy's own flag is off, so the state was copied from mid and does not come from a
    // parent, which is active here.
    EXPECT_FALSE(copiedMid.activeSelf());
}

TEST_F(HookDispatch, BehavioursUnderAnObjectLeaveAndRejoinWithIt) {
    auto& root = world.spawn("root");
    add<UpdateOnly>("child", &root.transform());
    add<UpdateOnly>("after");
    world.step();
    root.setActive(false);
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"after:update"}));
    // child was added before after, but returning with its parent puts it at the end, just as
    // re-enabling it directly would.
    root.setActive(true);
    gCalls.clear();
    world.step();
    EXPECT_EQ(gCalls, (Calls{"after:update", "child:update"}));
}
