#pragma once
// Identity of engine objects and the weak handle that reads empty once its target is destroyed.
//
// Every scene object and component takes a slot in one registry. A Ref stores the slot index and
// the slot's generation; destroying the object bumps the generation at once, so every Ref to it
// reads empty in the same frame even though the memory lives until the end of the frame.
#include <cstdint>
#include <string>
#include <type_traits>

class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object with a new identity
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    // False from the moment destroy() was called on this object (or its owner).
    bool alive() const;

protected:
    // Called by the owner when the object is destroyed: every Ref reads empty from now on.
    void releaseIdentity();
    friend class Scene;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

namespace detail {
Object* lookupObject(std::uint32_t slot, std::uint32_t generation);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit from a pointer, like a raw reference would be
        if (target) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        return static_cast<T*>(detail::lookupObject(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two Refs are equal when they name the same object, whether or not it still lives.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return slot_ == other.rawSlot() && generation_ == other.rawGeneration();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    std::uint32_t rawSlot() const { return slot_; }
    std::uint32_t rawGeneration() const { return generation_; }
    // Used by cloning to point a copied reference at the copy of its target.
    void retarget(std::uint32_t slot, std::uint32_t generation) {
        slot_ = slot;
        generation_ = generation;
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
Ref(T*) -> Ref<T>;
