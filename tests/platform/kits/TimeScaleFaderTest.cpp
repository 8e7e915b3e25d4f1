/*
 * Checks that a fade moves the global time scale linearly in wall-clock time and keeps the physics
 * step at 0.02 times that scale. Each test starts a fade, steps a TestWorld frame by frame and
 * reads the result back from Time, which is shared state. Fades start either through the scene or
 * on the scene's fader service, and both drive the same fader.
 */
#include "platform/core/Time.h"
#include "platform/kits/TimeScaleFader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Frames of wall-clock time until the fade lets go, at most limit.
int framesUntilDone(TestWorld& world, TimeScaleFader& fader, int limit = 500) {
    // The limit keeps a fade that never ends from hanging the run; the frame count then misses its
    // expected value.
    int frames = 0;
    while (fader.fading() && frames < limit) {
        world.step();
        ++frames;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * Time::timeScale()) << "frame " << frames;
    }
    return frames;
}

TEST(TimeScaleFader, ReachesItsTargetAtItsSpeedWithThePhysicsStepFollowing) {
    struct Case {
        float from, target, speed;
        int frames;  // of 0.02 s wall-clock time
    };
    // Frames are distance / (speed * 0.02), rounded up: 0.94 / 0.4 = 2.35 gives 3. A fade to the
    // current scale still takes one frame to let go.
    const Case cases[] = {
        {1, 0.06f, 1, 47},  // slow motion sets in over about a second
        {0.06f, 1, 20, 3},  // and wears off in a few frames
        {0.5f, 0.5f, 5, 1}, {0.2f, 1, 0.5f, 80}, {1, 0, 10, 5},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.target << " at " << c.speed);
        TestWorld world;
        Time::setTimeScale(c.from);
        Time::setFixedDeltaTime(0.02f * c.from);
        TimeScaleFader::fade(world.scene(), c.target, c.speed);
        auto& fader = world.scene().service<TimeScaleFader>();
        EXPECT_TRUE(fader.fading());
        const int frames = framesUntilDone(world, fader);
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.target);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * c.target);
    }
}

TEST(TimeScaleFader, RunsOnWallClockTimeSoAStoppedWorldStillComesBack) {
    TestWorld world;
    Time::setTimeScale(0);
    Time::setFixedDeltaTime(0);
    TimeScaleFader::fade(world.scene(), 1, 10);
    // Ten frames are 0.2 s, twice what the fade needs at 0.2 per frame. Measured in scaled time it
    // would never leave zero.
    world.step(10);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(TimeScaleFader, ANewFadeReplacesTheRunningOneAndAFinishedFadeLetsGo) {
    TestWorld world;
    auto& fader = world.scene().service<TimeScaleFader>();
    fader.fade(0.06f, 1);
    world.step(10);
    // Ten frames at 0.02 each bring the scale from 1 to about 0.8.
    const float midway = Time::timeScale();
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 0.06f);
    fader.fade(1, 20);
    world.step(5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(fader.fading());
    // Once done it leaves the scale to whoever sets it next (the bullet-time camera, a pause).
    Time::setTimeScale(0.3f);
    world.step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
}

TEST(TimeScaleFader, NoSpeedJumpsAndNegativeTargetsStopAtZero) {
    TestWorld world;
    auto& fader = world.scene().service<TimeScaleFader>();
    fader.fade(0.25f, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    EXPECT_FALSE(fader.fading());
    fader.fade(-3, 100);
    // 100 * 0.02 is 2 per frame, so the first step already passes zero.
    world.step(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(fader.fading());
}

TEST(TimeScaleFader, AFadeCutShortByTheSceneEndingIsCompleted) {
    TestWorld world;
    world.engine().registerScene("A", [](Scene&) {});
    TimeScaleFader::fade(world.scene(), 0.06f, 1);
    world.step(5);
    EXPECT_LT(Time::timeScale(), 1);
    TimeScaleFader::fade(world.scene(), 1, 0.1f);  // would take many seconds
    // One step adds only 0.002 to about 0.9, so a scale of 1 below can only come from the scene
    // change.
    world.step();
    ASSERT_TRUE(world.engine().loadSceneNow("A"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
