// Delayed and repeating calls, routines, and the game clock behind them.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
// fired and ticks count the calls of two separate members, so a test can cancel one and see that
// the other still runs. stamps keeps the game time of each Fire call for checking the rhythm.
struct Caller : Behaviour {
    int fired = 0;
    int ticks = 0;
    std::vector<float> stamps;
    void Fire() {
        ++fired;
        stamps.push_back(Time::time());
    }
    void Tick() { ++ticks; }
};
}  // namespace

TEST(Invoke, RunsAfterItsDelayOnceAndCancelledCallsNeverRun) {
    TestWorld world;
    auto& c = world.spawn().addComponent<Caller>();
    c.invoke(&Caller::Fire, 0.1f);
    c.invoke(&Caller::Tick, 0.1f);
    EXPECT_TRUE(c.isInvoking(&Caller::Tick));
    c.cancelInvoke(&Caller::Tick);  // cancels that member only
    EXPECT_FALSE(c.isInvoking(&Caller::Tick));
    EXPECT_TRUE(c.isInvoking(&Caller::Fire));
    // A frame lasts 0.02 s, so four frames reach 0.08 s, short of the 0.1 s delay. Two more reach
    // 0.12 s, and the ten after that would expose a second call.
    world.step(4);
    EXPECT_EQ(c.fired, 0);
    world.step(2);
    world.step(10);
    EXPECT_EQ(c.fired, 1);
    EXPECT_EQ(c.ticks, 0);
    // Without an argument the question covers any pending call of the behaviour, so a finished one
    // must have been removed.
    EXPECT_FALSE(c.isInvoking());
}

TEST(Invoke, RepeatingKeepsItsRhythmUntilCancelled) {
    TestWorld world;
    auto& c = world.spawn().addComponent<Caller>();
    // The first number is the delay before the first call, the second the interval between calls.
    // The next call would be due at 0.7 s, so the cancel at 0.6 s comes before it.
    c.invokeRepeating(&Caller::Fire, 0.1f, 0.2f);
    world.run(0.6f);  // due at 0.1, 0.3, 0.5
    ASSERT_EQ(c.fired, 3);
    EXPECT_NEAR(c.stamps[0], 0.1f, 1e-4f);
    EXPECT_NEAR(c.stamps[2], 0.5f, 1e-4f);
    c.cancelInvoke();
    world.run(1.0f);
    EXPECT_EQ(c.fired, 3);
}

TEST(Invoke, StopsWithItsBehaviourAndStandsStillAtTimeScaleZero) {
    TestWorld world;
    auto& a = world.spawn().addComponent<Caller>();
    auto& b = world.spawn().addComponent<Caller>();
    int* bFired = &b.fired;
    a.invoke(&Caller::Fire, 0.05f);
    b.invoke(&Caller::Fire, 0.05f);
    // a is destroyed while its call is still pending, and the frames that follow must not run that
    // call on it.
    world.scene().destroy(a.gameObject());
    Time::setTimeScale(0);
    // A whole second passes in unscaled time, but game time stands still, so the 0.05 s delay of b
    // gets no shorter. It runs out once the scale is back at 1.
    world.run(1.0f);
    EXPECT_EQ(*bFired, 0);
    Time::setTimeScale(1);
    world.run(0.1f);
    EXPECT_EQ(*bFired, 1);
}

namespace {
// A call that, while the pass runs, cancels a call due in the same pass and schedules enough
// new ones to make the list grow (and move) under it.
struct Juggler : Behaviour {
    std::vector<std::string> log;
    int late = 0;
    // Starts at -1 so that "Third never ran" differs from "Third ran before any Late", which gives
    // 0.
    int lateWhenThird = -1;
    void First() {
        log.push_back("first");
        // Second is due in this same pass but comes after First, so the cancel must still reach a
        // call the pass has yet to get to.
        cancelInvoke(&Juggler::Second);
        for (int i = 0; i < 40; ++i) invoke(&Juggler::Late, 0);
    }
    void Second() { log.push_back("second"); }
    void Third() {
        log.push_back("third");
        lateWhenThird = late;
    }
    void Late() { ++late; }
};
}  // namespace

TEST(Invoke, CallsAddedOrCancelledDuringThePassWaitOrDropAndTheRepeatingOneKeepsGoing) {
    TestWorld world;
    auto& j = world.spawn().addComponent<Juggler>();
    j.invokeRepeating(&Juggler::First, 0.05f, 0.1f);
    j.invoke(&Juggler::Second, 0.05f);
    j.invoke(&Juggler::Third, 0.05f);
    world.run(0.2f);  // First at 0.06 and 0.16; each batch of Late one frame later
    EXPECT_EQ(j.log, (std::vector<std::string>{"first", "third", "first"}));
    EXPECT_EQ(j.lateWhenThird, 0);  // added in the pass: not run in it
    // Two runs of First add 40 calls each, and the run lasts long enough for both batches: 2 * 40
    // = 80.
    EXPECT_EQ(j.late, 80);
    EXPECT_TRUE(j.isInvoking(&Juggler::First));
    EXPECT_FALSE(j.isInvoking(&Juggler::Late));
}

namespace {
struct Waiter : Behaviour {
    std::vector<std::string> log;
    bool gate = false;

    Routine Child() {
        log.push_back("child in");
        co_await NextFrame{};
        log.push_back("child out");
    }
    Routine Wait(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds{seconds};
        log.push_back("resumed");
    }
    // Waits for a nested routine and then for a condition. The line after the child runs in the
    // same frame in which the child ends. The condition reads gate through this, so the behaviour
    // must outlive the wait.
    Routine Chain() {
        co_await Child();
        log.push_back("after child");
        co_await WaitUntil{[this] { return gate; }};
        log.push_back("gate open");
    }
};
}  // namespace

TEST(Routines, WaitInScaledGameTime) {
    TestWorld world;
    auto& w = world.spawn().addComponent<Waiter>();
    Time::setTimeScale(0.5f);
    w.startRoutine(w.Wait(0.5f));
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    // At half speed 0.98 s gives 0.49 s of game time, just under the 0.5 s wait.
    world.run(0.98f);
    EXPECT_EQ(w.log.size(), 1u);
    world.run(0.02f);  // 1 s of unscaled time = 0.5 s of game time
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "resumed"}));
}

TEST(Routines, AwaitAChildThenAConditionAndAZeroWaitStillYieldsAFrame) {
    TestWorld world;
    auto& w = world.spawn().addComponent<Waiter>();
    w.startRoutine(w.Chain());
    EXPECT_EQ(w.log, (std::vector<std::string>{"child in"}));
    world.step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"child in", "child out", "after child"}));
    // The gate is still closed, so three frames of checking the condition must add nothing to the
    // log.
    world.step(3);
    EXPECT_EQ(w.log.size(), 3u);
    w.gate = true;
    world.step();
    EXPECT_EQ(w.log.back(), "gate open");

    w.log.clear();
    // "begin" is logged inside startRoutine, but "resumed" has to wait for the next frame even
    // though the delay is zero.
    w.startRoutine(w.Wait(0));
    EXPECT_EQ(w.log.size(), 1u);
    world.step();
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(Routines, StopWithDeactivationDestructionOrByHandle) {
    TestWorld world;
    auto& a = world.spawn().addComponent<Waiter>();
    auto& b = world.spawn().addComponent<Waiter>();
    auto& c = world.spawn().addComponent<Waiter>();
    a.startRoutine(a.Wait(0.1f));
    b.startRoutine(b.Wait(0.1f));
    RoutineHandle h = c.startRoutine(c.Wait(0.1f));
    a.gameObject().setActive(false);
    world.scene().destroy(b.gameObject());
    c.stopRoutine(h);
    world.run(0.5f);
    // Switching the object back on must not revive the routine: deactivation ends it and does not
    // pause it. The log therefore stays at "begin", though both runs are far longer than the 0.1 s
    // wait.
    a.gameObject().setActive(true);
    world.run(0.5f);
    EXPECT_EQ(a.log.size(), 1u);
    EXPECT_EQ(c.log.size(), 1u);
}

TEST(TimeTest, PhysicsStepFollowsTheTimeScale) {
    struct Stepper : Behaviour {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    TestWorld world;
    auto& s = world.spawn().addComponent<Stepper>();
    world.step();  // start
    // Drops whatever the first frame counted, so the checks below see only their own frames.
    s.steps = 0;
    // Slow motion as the game does it: scale and step interval together.
    Time::setTimeScale(0.25f);
    // A 0.02 s frame at scale 0.25 advances game time by 0.005 s, and the interval is now 0.005 s
    // too, so there is one physics step per frame.
    Time::setFixedDeltaTime(0.02f * 0.25f);
    world.step(10);
    EXPECT_EQ(s.steps, 10);
    EXPECT_NEAR(Time::deltaTime(), 0.005f, 1e-6f);
    // Scale alone: one step every four frames.
    Time::setFixedDeltaTime(0.02f);
    s.steps = 0;
    world.step(8);
    // Eight frames of 0.005 s make 0.04 s, enough for two steps of 0.02 s.
    EXPECT_EQ(s.steps, 2);
    // The frame count ignores the time scale: 1 + 10 + 8 = 19.
    EXPECT_EQ(Time::frameCount(), 19);
}
