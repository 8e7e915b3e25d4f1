#pragma once
// A named object in a scene: a transform plus the components attached to it.
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Transform;
class Scene;

inline constexpr std::string_view kUntagged = "Untagged";

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    // componentCapacity: room for that many components (the transform among them) made once.
    SceneObject(Scene& scene, std::string name, std::size_t componentCapacity);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c), componentTypeOf<T>());
        return ref;
    }
    // Attaches a component made elsewhere (content, clones). Returns it.
    Component& attach(std::unique_ptr<Component> component, const ComponentType& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->destroyPending()) continue;
            if (auto* t = detail::componentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        appendComponents(out);
        return out;
    }
    // This object and its descendants in hierarchy order; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroyPending() const { return destroyPending_; }

    // Lookups in the active scene. A name may be a path "Parent/Child"; only active objects
    // are found.
    static SceneObject* find(std::string_view nameOrPath);
    static SceneObject* findWithTag(std::string_view tag);
    static std::vector<SceneObject*> findGameObjectsWithTag(std::string_view tag);
    // The same list into out (cleared first): per-frame callers keep one buffer.
    static void findGameObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out);

private:
    friend class Scene;
    friend class Transform;

    template <class T>
    T* firstInTree(bool includeInactive) const;
    template <class T>
    void appendInTree(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    void appendComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (c->destroyPending()) continue;
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        }
    }

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    // activeInHierarchy remembered until this object's or an ancestor's activity or parent
    // changes. Known here means known at the parent too, so forgetting stops at the unknown.
    mutable bool activeKnown_ = false;
    mutable bool activeInHierarchy_ = false;
    void forgetActiveInHierarchy();
    bool destroyPending_ = false;
    bool bornInBatch_ = false;  // made while its scene's batch was open
    std::size_t index_ = 0;     // place in the scene's object list, which is in creation order
    bool removed_ = false;      // destroyed and finished with: leaving the object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Layers: 32 of them, as a bit in a mask. Layer 2 is skipped by default ray casts.
namespace Layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
constexpr std::uint32_t kDefaultRaycastMask = ~(1u << IgnoreRaycast);
constexpr std::uint32_t mask(int layer) {
    return 1u << layer;
}
// Names of layers 0..31; content may name the free ones.
int nameToLayer(std::string_view name);
const std::string& layerToName(int layer);
void setLayerName(int layer, std::string name);
}  // namespace Layers

// Component lookups that walk the hierarchy.
template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return firstInTree<T>(includeInactive);
}
template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    appendInTree(out, includeInactive);
    return out;
}
// Below an object active in the hierarchy, a child is active when it is active itself.
template <class T>
T* SceneObject::firstInTree(bool includeInactive) const {
    if (auto* c = getComponent<T>()) return c;
    for (Transform* child : transform_->children()) {
        const SceneObject& o = child->gameObject();
        if (!includeInactive && !o.activeSelf_) continue;
        if (auto* c = o.firstInTree<T>(includeInactive)) return c;
    }
    return nullptr;
}
template <class T>
void SceneObject::appendInTree(std::vector<T*>& out, bool includeInactive) const {
    appendComponents(out);
    for (Transform* child : transform_->children()) {
        const SceneObject& o = child->gameObject();
        if (includeInactive || o.activeSelf_) o.appendInTree(out, includeInactive);
    }
}
template <class T>
T* SceneObject::getComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    }
    return nullptr;
}
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return owner_->getComponents<T>();
}
