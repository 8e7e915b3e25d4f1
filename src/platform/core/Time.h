#pragma once
// The game clock. Game time is scaled by the time scale; the physics step interval is settable
// at run time (slow motion shortens it together with the time scale). Only the app loop reads
// the wall clock; everything here advances in the steps the engine gives it.
#include <cstdint>

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float seconds);
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale);
    // The time scale with the physics step scaled alike, so slow motion keeps as many steps per
    // game second as normal speed.
    static void setTimeScaleAndStep(float scale);
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static double timeAsDouble() { return time_; }
    static double unscaledTimeAsDouble() { return unscaledTime_; }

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

private:
    static inline double time_ = 0;
    static inline double fixedTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    static inline float timeScale_ = 1;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};
