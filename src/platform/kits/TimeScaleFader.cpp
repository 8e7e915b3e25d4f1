#include "platform/kits/TimeScaleFader.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <algorithm>

TimeScaleFader::~TimeScaleFader() {
    if (fading_) Time::setTimeScaleAndStep(target_);
}

void TimeScaleFader::fade(Scene& scene, float target, float speed) {
    scene.service<TimeScaleFader>().fade(target, speed);
}

void TimeScaleFader::fade(float target, float speed) {
    target_ = std::max(target, 0.0f);
    speed_ = speed;
    fading_ = true;
    if (speed_ <= 0) {
        Time::setTimeScaleAndStep(target_);
        fading_ = false;
    }
}

void TimeScaleFader::endOfFrame() {
    if (!fading_) return;
    const float next =
        Mathf::moveTowards(Time::timeScale(), target_, speed_ * Time::unscaledDeltaTime());
    Time::setTimeScaleAndStep(next);
    // Once there it lets go, so the bullet-time camera or a pause may set the scale freely.
    if (next == target_) fading_ = false;
}
