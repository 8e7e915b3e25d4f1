#pragma once
// The game clock. Game time is scaled by the time scale; the physics step interval is settable
// at run time (slow motion shortens it together with the time scale). Only the app loop reads
// the wall clock; everything here advances in the steps the engine gives it.
#include <cstdint>

class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);
    // The time scale with the physics step scaled alike, so slow motion keeps as many steps per
    // game second as normal speed.
    static void setTimeScaleAndStep(float scale);
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float maximumDeltaTime();
    static std::int64_t frameCount();
    static bool inFixedStep();

    static double timeAsDouble();
    static double unscaledTimeAsDouble();

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    // Timers fire a hair early rather than a frame late when game time is summed from steps
    // that are not exact in binary (0.02 s frames, 0.01 s at half speed).
    static constexpr double kTimerSlack = 1e-6;

    // Engine side: start of a frame of the given wall-clock length.
    static void beginFrame(float unscaledSeconds);
    static void beginFixedStep();
    static void endFixedStep();
    // Back to the start state: time 0, scale 1, step 0.02 s, frame 0.
    static void reset();
};
