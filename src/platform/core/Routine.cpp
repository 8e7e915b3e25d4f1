#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace {
constexpr double kSlack = Time::kTimerSlack;

std::suspend_always suspend(Routine::promise_type& p, Routine::Wait wait, double until = 0) {
    p.wait = wait;
    p.until = until;
    p.suspendedFrame = Time::frameCount();
    return {};
}

bool ready(Routine::promise_type& p) {
    // Nothing resumes in the frame it suspended in: a zero wait still yields one frame.
    if (Time::frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case Routine::Wait::None:
        case Routine::Wait::Frame:
            return true;
        case Routine::Wait::GameTime:
            return Time::timeAsDouble() + kSlack >= p.until;
        case Routine::Wait::RealTime:
            return Time::unscaledTimeAsDouble() + kSlack >= p.until;
        case Routine::Wait::Condition:
            return p.condition && p.condition();
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

// Steps one coroutine; true once it has finished.
bool step(Routine::Handle h) {
    auto& p = h.promise();
    if (p.wait == Routine::Wait::Child) {
        if (!step(p.child)) return false;
        p.child.destroy();
        p.child = {};
        p.wait = Routine::Wait::None;
    } else if (!ready(p)) {
        return false;
    }
    p.condition = nullptr;
    h.resume();
    return h.done();
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    return suspend(*this, Wait::GameTime, Time::timeAsDouble() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return suspend(*this, Wait::RealTime, Time::unscaledTimeAsDouble() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return suspend(*this, Wait::Frame);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    condition = std::move(w.condition);
    return suspend(*this, Wait::Condition);
}
std::suspend_always Routine::promise_type::await_transform(Routine&& c) {
    // The child runs at once up to its first wait, like a routine that is started.
    Handle h = std::exchange(c.handle_, {});
    h.resume();
    if (h.done()) {
        h.destroy();
        // Finished without waiting: the parent still yields to the next frame.
        return suspend(*this, Wait::Frame);
    }
    child = h;
    return suspend(*this, Wait::Child);
}

void Routine::begin() {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::tick() {
    if (done()) return true;
    return step(handle_);
}

void Routine::reset() {
    if (!handle_) return;
    // Destroying a suspended parent leaves its child to us.
    for (Handle h = handle_; h;) {
        Handle c = h.promise().wait == Wait::Child ? h.promise().child : Handle{};
        h.destroy();
        h = c;
    }
    handle_ = {};
}
