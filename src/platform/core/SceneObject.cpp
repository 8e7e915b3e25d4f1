/*
 * Builds an object around its transform, caches whether it is active in the hierarchy, and passes
 * changes of activity, tag and components on to the owning scene, which does the waking, sleeping
 * and indexing. The static lookups go to the active scene. Layer names live in the current engine
 * context, apart from any object.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"

#include <array>
#include <cassert>

SceneObject::SceneObject(Scene& scene, std::string name)
    : SceneObject(scene, std::move(name), 1) {}

SceneObject::SceneObject(Scene& scene, std::string name, std::size_t componentCapacity)
    : scene_(&scene), name_(std::move(name)) {
    components_.reserve(componentCapacity);
    auto t = std::make_unique<Transform>();
    // Set before attach, which copies transform_ into the component it is given, here the
    // transform itself.
    transform_ = t.get();
    attach(std::move(t), componentTypeOf<Transform>());
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    // Anything outside 0 to 31 becomes 0, since Layers::mask shifts a 32-bit value by this number.
    layer_ = layer < 0 || layer > 31 ? 0 : layer;
}

bool SceneObject::activeInHierarchy() const {
    if (!activeKnown_) {
        const Transform* parent = transform_->parent();
        // An object that is inactive itself answers without asking its parent, whose own answer
        // may stay unknown; false holds whatever the ancestors do.
        activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeKnown_ = true;
    }
    return activeInHierarchy_;
}

void SceneObject::forgetActiveInHierarchy() {
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (Transform* child : transform_->children())
        child->gameObject().forgetActiveInHierarchy();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, so that only a real change reaches the scene: under an
    // inactive parent both answers are false and nothing is woken or put to sleep.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    forgetActiveInHierarchy();
    const bool now = activeInHierarchy();
    if (destroyPending_) return;
    if (was && !now) scene_->sleep(*this);
    if (!was && now) scene_->wake(*this);
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // Leave the old tag's list while tag_ still names it.
    scene_->unindexTag(*this);
    tag_ = std::move(tag);
    scene_->indexTag(*this);
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    // Lookups by class remember answers per type, so the type must be the component's own.
    assert(!type.info || typeid(c) == *type.info);
    c.owner_ = this;
    c.transform_ = transform_;
    c.type_ = &type;
    components_.push_back(std::move(component));
    scene_->countType(type.id, +1);
    // Last, so the component has its owner, transform and type before the scene may run its hooks.
    scene_->wakeComponent(c);
    return c;
}

SceneObject* SceneObject::find(std::string_view nameOrPath) {
    return SceneManager::activeScene().find(nameOrPath);
}
SceneObject* SceneObject::findWithTag(std::string_view tag) {
    return SceneManager::activeScene().findWithTag(tag);
}
std::vector<SceneObject*> SceneObject::findGameObjectsWithTag(std::string_view tag) {
    return SceneManager::activeScene().findAllWithTag(tag);
}
void SceneObject::findGameObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) {
    SceneManager::activeScene().findAllWithTag(tag, out);
}

namespace Layers {
namespace {
struct LayerNames {
    std::array<std::string, 32> n;
    LayerNames() {
        n[Default] = "Default";
        n[TransparentFX] = "TransparentFX";
        n[IgnoreRaycast] = "Ignore Raycast";
        n[Water] = "Water";
        n[UI] = "UI";
    }
};
std::array<std::string, 32>& names() {
    return EngineContext::current().get<LayerNames>().n;
}
}  // namespace
int nameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers hold empty strings, so an empty name must not match one.
        if (!name.empty() && names()[i] == name) return i;
    }
    return -1;
}
const std::string& layerToName(int layer) {
    static const std::string none;
    return layer < 0 || layer > 31 ? none : names()[layer];
}
void setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}
}  // namespace Layers
