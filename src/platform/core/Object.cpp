/*
 * Hands out object identities from one slot registry and resolves slot and generation pairs back
 * to pointers. Construction takes a free or new slot, release empties it and raises its
 * generation, and lookup compares generations so that a stale handle gets null.
 */
#include "platform/core/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero slot means "no object".
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);
    return s;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}

void take(Object* object, std::uint32_t& slot, std::uint32_t& generation) {
    auto& s = slots();
    auto& f = freeSlots();
    if (!f.empty()) {
        slot = f.back();
        f.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[slot].object = object;
    generation = s[slot].generation;
}
}  // namespace

Object::Object() {
    take(this, slot_, generation_);
}
Object::Object(const Object&) {
    take(this, slot_, generation_);
}
Object::~Object() {
    releaseIdentity();
}

bool Object::alive() const {
    auto& s = slots();
    return slot_ != 0 && s[slot_].object == this && s[slot_].generation == generation_;
}

void Object::releaseIdentity() {
    // Makes release idempotent: the destructor calls it again after an early release, and queuing
    // the slot twice would give two objects the same one.
    if (!alive()) return;
    auto& s = slots();
    s[slot_].object = nullptr;
    // A handle holding slot 5, generation 1 stops matching once the slot moves to generation 2,
    // even after reuse.
    ++s[slot_].generation;
    freeSlots().push_back(slot_);
}

namespace detail {
Object* lookupObject(std::uint32_t slot, std::uint32_t generation) {
    auto& s = slots();
    if (slot >= s.size() || s[slot].generation != generation) return nullptr;
    return s[slot].object;
}
}  // namespace detail
