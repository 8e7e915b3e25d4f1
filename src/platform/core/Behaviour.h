#pragma once
// A component with per-frame hooks, delayed calls and routines.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>

class Collider;
struct Collision;

namespace detail {
template <class T>
struct BehaviourHooks;
}

// The per-frame hooks, one list each in the scene.
enum class BehaviourHook : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGui, Count };

// Identifies a member function used as a delayed-call key, so calls can be cancelled by member.
struct InvokeKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};
    bool operator==(const InvokeKey&) const = default;

    template <class T>
    static InvokeKey of(void (T::*fn)()) {
        static_assert(sizeof(fn) <= 16);
        InvokeKey k{typeid(T)};
        std::memcpy(k.bytes.data(), &fn, sizeof(fn));
        return k;
    }
};

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    // Calls fn on this behaviour after delay seconds of game time.
    template <class T>
    void invoke(void (T::*fn)(), float delay) {
        schedule(
            InvokeKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, -1);
    }
    // Calls fn after firstDelay, then every interval seconds, until cancelled.
    template <class T>
    void invokeRepeating(void (T::*fn)(), float firstDelay, float interval) {
        schedule(
            InvokeKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, firstDelay,
            interval);
    }
    template <class T>
    void cancelInvoke(void (T::*fn)()) {
        cancel(InvokeKey::of(fn), true);
    }
    void cancelInvoke() { cancel({}, false); }
    template <class T>
    bool isInvoking(void (T::*fn)()) const {
        return pending(InvokeKey::of(fn), true);
    }
    bool isInvoking() const { return pending({}, false); }

    // Runs the routine at once up to its first wait; it then resumes on the main loop and stops
    // when this behaviour is destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void onStart() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class PhysicsWorld;  // delivers the contact hooks
    template <class T>
    friend struct detail::BehaviourHooks;
    void schedule(const InvokeKey& key, std::function<void()> fn, float delay, float interval);
    void cancel(const InvokeKey& key, bool matchKey);
    bool pending(const InvokeKey& key, bool matchKey) const;

    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // in the scene's hook lists
    // Place in each of the scene's hook lists the class is on.
    std::array<std::uint32_t, static_cast<std::size_t>(BehaviourHook::Count)> hookIndex_{};
};

namespace detail {
// A hook T does not override is named through T as Behaviour's own (reachable from here, a
// friend of Behaviour); one declared in T or a class between is either of another class or
// not reachable at all (protected or private there).
template <class T>
struct BehaviourHooks {
#define TORMEVIK_OVERRIDES(hook)                                                 \
    static constexpr bool hook() {                                               \
        if constexpr (requires { &T::hook; })                                    \
            return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>;   \
        else                                                                     \
            return true;                                                         \
    }
    TORMEVIK_OVERRIDES(fixedUpdate)
    TORMEVIK_OVERRIDES(update)
    TORMEVIK_OVERRIDES(lateUpdate)
    TORMEVIK_OVERRIDES(onGui)
#undef TORMEVIK_OVERRIDES
    static constexpr std::uint8_t bit(BehaviourHook h) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(h));
    }
    static constexpr std::uint8_t mask() {
        return static_cast<std::uint8_t>((fixedUpdate() ? bit(BehaviourHook::FixedUpdate) : 0) |
                                         (update() ? bit(BehaviourHook::Update) : 0) |
                                         (lateUpdate() ? bit(BehaviourHook::LateUpdate) : 0) |
                                         (onGui() ? bit(BehaviourHook::OnGui) : 0));
    }
};
}  // namespace detail
