#pragma once
// Builds the ComponentType of a concrete component class, and the by-name registry used by
// content files (REGISTER_COMPONENT).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

#include <map>
#include <string>
#include <typeinfo>

namespace detail {
std::string readableTypeName(const std::type_info& info);
}

template <class T>
const ComponentType& componentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = detail::readableTypeName(typeid(T));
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
