/*
 * Advances the game clock, held in static state: beginFrame adds real and scaled time, and between
 * beginFixedStep and endFixedStep deltaTime() reports the physics step instead.
 */
#include "platform/core/Time.h"

#include <algorithm>

void Time::setFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = std::max(seconds, 0.0f);
}

void Time::setTimeScale(float scale) {
    timeScale_ = std::max(scale, 0.0f);
}

void Time::setTimeScaleAndStep(float scale) {
    setTimeScale(scale);
    // Uses the clamped timeScale_, not the argument: 0.5 gives a 0.01 s step, and a negative scale
    // gives 0.
    setFixedDeltaTime(kDefaultFixedDeltaTime * timeScale_);
}

void Time::beginFrame(float unscaledSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::max(unscaledSeconds, 0.0f);
    unscaledTime_ += unscaledDeltaTime_;
    // A long stall (a breakpoint, a slow load) does not turn into one huge game step.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
}

void Time::beginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::endFixedStep() {
    inFixedStep_ = false;
}

void Time::reset() {
    time_ = fixedTime_ = unscaledTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = kDefaultFixedDeltaTime;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}
