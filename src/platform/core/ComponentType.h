#pragma once
// Builds the ComponentType of a concrete component class, and the by-name registry used by
// content files (REGISTER_COMPONENT).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Behaviour;

namespace detail {
template <class T>
struct BehaviourHooks;  // in Behaviour.h: which per-frame hooks T overrides
std::string readableTypeName(const std::type_info& info);
std::uint32_t nextComponentTypeId();

// c as a T, or null. A component's class never changes, so whether a class is a T is worked out
// once per class (with dynamic_cast) and remembered: looking components up by base class is the
// engine's busiest question, and a failed dynamic_cast compares type names all the way up.
// By type id: 1 a T, 0 not, -1 not asked yet.
template <class T>
std::vector<signed char>& knownAs() {
    thread_local std::vector<signed char> known;
    return known;
}
template <class T>
T* componentAs(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        std::vector<signed char>& known = knownAs<T>();
        const std::uint32_t id = c->type().id;
        if (id < known.size() && known[id] >= 0) return known[id] ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (id >= known.size()) known.resize(id + 1, -1);
        known[id] = t != nullptr;
        return t;
    }
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}
}  // namespace detail

template <class T>
const ComponentType& componentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.id = detail::nextComponentTypeId();
        t.info = &typeid(T);
        t.name = detail::readableTypeName(typeid(T));
        if constexpr (std::is_base_of_v<Behaviour, T>) t.hooks = detail::BehaviourHooks<T>::mask();
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        t.clone = [](const Component& c) -> std::unique_ptr<Component> {
            if constexpr (std::is_copy_constructible_v<T>) {
                return std::make_unique<T>(static_cast<const T&>(c));
            } else {
                Log::error("component {} cannot be copied", detail::readableTypeName(typeid(T)));
                return nullptr;
            }
        };
        t.visitRefs = [](Component& c, RefVisitor& v) {
            if constexpr (requires(T & x) { x.describe(v); }) static_cast<T&>(c).describe(v);
        };
        t.describe = [](Component& c, FieldVisitor& v) {
            if constexpr (requires(T & x) { x.describe(v); }) static_cast<T&>(c).describe(v);
        };
        return t;
    }();
    return type;
}

namespace ComponentRegistry {
void add(const ComponentType& type);
// The type registered under this name, or null.
const ComponentType* find(const std::string& name);
const std::map<std::string, const ComponentType*>& all();
}  // namespace ComponentRegistry

#define TORMEVIK_CONCAT2(a, b) a##b
#define TORMEVIK_CONCAT(a, b) TORMEVIK_CONCAT2(a, b)
// Makes a component type known to content files by its class name.
#define REGISTER_COMPONENT(T)                                                                    \
    namespace {                                                                                  \
    const bool TORMEVIK_CONCAT(registered_,                                                      \
                               __LINE__) = (ComponentRegistry::add(componentTypeOf<T>()), true); \
    }
