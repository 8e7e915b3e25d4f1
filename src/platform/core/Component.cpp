/*
 * Answers questions about a component by asking its owning object, and turns changes of the
 * enabled flag into enable and disable work done by the scene. It also supplies the type numbers,
 * readable names and name table that component types are built from and found by.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Scene& Component::scene() const {
    return owner_->scene();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::compareTag(std::string_view tag) const {
    return owner_->compareTag(tag);
}

void Component::setEnabled(bool on) {
    if (!hasEnabledFlag() || enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a component without an owner keeps the setting, but the scene
    // is not told.
    if (!owner_ || destroyPending_) return;
    if (on) {
        owner_->scene().wakeComponent(*this);
    } else {
        owner_->scene().deliverDisable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ && !destroyPending_ && !owner_->destroyPending() &&
           (enabled_ || !hasEnabledFlag()) && owner_->activeInHierarchy();
}

namespace detail {
std::uint32_t nextComponentTypeId() {
    // Starts at 1, which leaves 0 as the value of a ComponentType that has no number yet.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

std::string readableTypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    // The demangler allocates with malloc, so the buffer is released with free; on failure it is
    // null, which free accepts.
    std::free(demangled);
    return name;
}
}  // namespace detail

namespace ComponentRegistry {
namespace {
std::map<std::string, const ComponentType*>& table() {
    // Built on first use, because registrations run during static initialisation, when a plain
    // global map might not exist yet.
    static std::map<std::string, const ComponentType*> t;
    return t;
}
}  // namespace
void add(const ComponentType& type) {
    // Only the pointer is kept, so the type must outlive the table; a later type of the same name
    // replaces the earlier one.
    table()[type.name] = &type;
}
const ComponentType* find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}
const std::map<std::string, const ComponentType*>& all() {
    return table();
}
}  // namespace ComponentRegistry
