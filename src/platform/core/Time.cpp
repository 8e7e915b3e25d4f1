/*
 * Keeps the game clock in the current engine context. beginFrame advances real and scaled game
 * time once per frame, while beginFixedStep and endFixedStep bracket a fixed step and advance a
 * separate fixed time.
 */
#include "platform/core/Time.h"

#include "platform/core/EngineContext.h"

#include <algorithm>

namespace {
struct Clock {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

Clock& gameClock() {
    return EngineContext::current().get<Clock>();
}
}  // namespace

float Time::time() {
    return static_cast<float>(gameClock().time);
}
float Time::deltaTime() {
    const Clock& c = gameClock();
    // Code shared by frame and fixed updates can call this in both and get the step that applies.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::fixedDeltaTime() {
    return gameClock().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(gameClock().fixedTime);
}
float Time::timeScale() {
    return gameClock().timeScale;
}
float Time::unscaledTime() {
    return static_cast<float>(gameClock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return gameClock().unscaledDeltaTime;
}
float Time::maximumDeltaTime() {
    return gameClock().maximumDeltaTime;
}
std::int64_t Time::frameCount() {
    return gameClock().frameCount;
}
bool Time::inFixedStep() {
    return gameClock().inFixedStep;
}
double Time::timeAsDouble() {
    return gameClock().time;
}
double Time::unscaledTimeAsDouble() {
    return gameClock().unscaledTime;
}

void Time::setFixedDeltaTime(float seconds) {
    gameClock().fixedDeltaTime = std::max(seconds, 0.0f);
}

void Time::setTimeScale(float scale) {
    gameClock().timeScale = std::max(scale, 0.0f);
}

void Time::setTimeScaleAndStep(float scale) {
    setTimeScale(scale);
    // Reads the scale back after clamping, so a negative scale gives a step of 0, not a negative
    // one.
    setFixedDeltaTime(kDefaultFixedDeltaTime * gameClock().timeScale);
}

void Time::beginFrame(float unscaledSeconds) {
    Clock& c = gameClock();
    ++c.frameCount;
    c.unscaledDeltaTime = std::max(unscaledSeconds, 0.0f);
    c.unscaledTime += c.unscaledDeltaTime;
    // A long stall (a breakpoint, a slow load) does not turn into one huge game step.
    c.deltaTime = std::min(c.unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    // The cap comes before the scale: with the default cap, a one-second stall at scale 2 adds 2/3
    // of a second here, while unscaledTime gains the full second.
    c.time += c.deltaTime;
}

void Time::beginFixedStep() {
    Clock& c = gameClock();
    c.inFixedStep = true;
    // Advanced at the start, so code in the step sees the time at its end.
    c.fixedTime += c.fixedDeltaTime;
}

void Time::endFixedStep() {
    // Until this runs, deltaTime keeps returning the fixed step.
    gameClock().inFixedStep = false;
}

void Time::reset() {
    // Also puts the time scale, fixed step and maximum delta back to their defaults.
    gameClock() = Clock{};
}
