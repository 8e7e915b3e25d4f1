#pragma once
// Components are the parts a scene object is made of. The engine drives their lifecycle:
// onCreate once (when the object is first active), onEnable/onDisable as the component's enabled
// flag and the object's activity change, onDestroy when destroyed after having been created.
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class SceneObject;
class Transform;
class Scene;
class Component;
class RefVisitor;
class FieldVisitor;

// Per-type operations the engine needs without knowing the concrete type: copying for template
// clones, visiting reference fields for remapping, default construction for content, and
// running describe with a content reader or writer.
struct ComponentType {
    // Dense number of the type, from 1 in the order types are first used; what a lookup by
    // class remembers its answers under.
    std::uint32_t id = 0;
    const std::type_info* info = nullptr;  // the concrete class
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*visitRefs)(Component&, RefVisitor&) = nullptr;
    void (*describe)(Component&, FieldVisitor&) = nullptr;
    // The per-frame hooks (BehaviourHook bits) the class overrides; the frame runs only those.
    // A type built by hand claims all of them.
    std::uint8_t hooks = 0xFF;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // copies settings, never lifecycle state or owner
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    Scene& scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // The enabled flag. Components whose type has no notion of being switched off ignore it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponents() const;

    const ComponentType& type() const { return *type_; }
    bool destroyPending() const { return destroyPending_; }

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Transform and similar always-on parts report false.
    virtual bool hasEnabledFlag() const { return true; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Behaviour;

    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, which never changes; set when attached
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;          // onCreate delivered
    bool enableDelivered_ = false;  // between onEnable and onDisable
    bool destroyPending_ = false;
    // Set by Behaviour's constructors: the scene asks this many times per object, and a failed
    // dynamic_cast walks the class chain comparing type names.
    bool isBehaviour_ = false;
};

// Visits reference fields for cloning. Components list their fields once in describe(v).
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visit(std::uint32_t& slot, std::uint32_t& generation) = 0;

    template <class F>
    void operator()(const char*, F& field) {
        visitField(field);
    }
    // Ranged fields are numbers: no references.
    template <class F, class Range>
    void operator()(const char*, F&, const Range&) {}

private:
    template <class U>
    void visitField(Ref<U>& ref) {
        std::uint32_t slot = ref.rawSlot(), generation = ref.rawGeneration();
        if (slot == 0) return;
        visit(slot, generation);
        ref.retarget(slot, generation);
    }
    template <class E, class A>
    void visitField(std::vector<E, A>& list) {
        if constexpr (!std::is_same_v<E, bool>) {  // packed bits hold no references
            for (auto& e : list)
                visitField(e);
        }
    }
    template <class F>
    void visitField(F& field) {
        if constexpr (requires { field.describe(*this); }) field.describe(*this);
    }
};
