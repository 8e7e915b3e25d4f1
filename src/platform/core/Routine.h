#pragma once
// Routines: C++20 coroutines that wait in game time and resume on the main loop.
//
//   Routine Load(int level) { showBusy(); co_await WaitForSeconds{0.5f}; load(level); }
//   startRoutine(Load(3));
//
// A routine may also co_await another Routine, which runs to completion first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

struct WaitForSeconds {
    float seconds = 0;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds = 0;  // unscaled time
};
struct NextFrame {};
// g++ 12 destroys a temporary WaitUntil in `co_await WaitUntil{...}` twice when its condition
// owns heap state (a captured shared_ptr): await a named local instead.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, GameTime, RealTime, Condition, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        std::int64_t suspendedFrame = 0;
        std::function<bool()> condition;
        Handle child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the routine if what it waits for has come; returns true once it has finished.
    bool tick();
    // Runs until the first wait (what starting a routine does).
    void begin();

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset();
    Handle handle_;
};

// Names one running routine of a behaviour so it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
