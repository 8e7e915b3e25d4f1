/*
 * Delayed calls and routines live in lists on the scene, and each entry carries a Ref to the
 * behaviour that owns it. Cancelling or checking a call means searching the scene's list for
 * entries with this owner. Cancelled calls are marked, not erased.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

// The base copy constructor carries over only the enabled flag, so the behaviour mark has to be
// set again here.
Behaviour::Behaviour(const Behaviour& other) : Component(other) {
    isBehaviour_ = true;
}

Behaviour::~Behaviour() = default;

void Behaviour::schedule(const InvokeKey& key, std::function<void()> fn, float delay,
                         float interval) {
    // The due time is absolute: a delay of 2.5 at game time 10 gives 12.5. An interval of -1,
    // passed by invoke, means a single call.
    Scene& s = scene();
    s.invocations_.push_back({Ref<Behaviour>(this), key, std::move(fn),
                              Time::timeAsDouble() + delay, interval, ++s.invokeOrder_});
}

void Behaviour::cancel(const InvokeKey& key, bool matchKey) {
    for (auto& inv : scene().invocations_) {
        // Generation is compared as well as slot, so an entry of an earlier object in a reused
        // slot does not match.
        if (inv.owner.rawSlot() == slot() && inv.owner.rawGeneration() == generation() &&
            (!matchKey || inv.key == key))
            inv.cancelled = true;
    }
}

bool Behaviour::pending(const InvokeKey& key, bool matchKey) const {
    for (auto& inv : scene().invocations_) {
        if (!inv.cancelled && inv.owner.rawSlot() == slot() &&
            inv.owner.rawGeneration() == generation() && (!matchKey || inv.key == key))
            return true;
    }
    return false;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!alive() || !gameObject().activeInHierarchy()) {
        Log::warn("routine not started: {} is inactive", name());
        return {};
    }
    Scene& s = scene();
    const RoutineHandle handle{++s.routineIds_};
    routine.begin();
    // The first stretch may have deactivated or destroyed us; then the routine ends here.
    if (routine.done() || !alive() || !gameObject().activeInHierarchy()) return handle;
    s.routines_.push_back({Ref<Behaviour>(this), handle.id, std::move(routine)});
    return handle;
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    for (auto& r : scene().routines_) {
        // Id 0 marks the entry as stopped and leaves the list's size alone.
        if (r.id == handle.id && handle.id != 0) r.id = 0;
    }
}

void Behaviour::stopAllRoutines() {
    scene().stopRoutinesOf(*this);
}
