/*
 * Sends both kinds of contact, trigger and solid, through one helper that destroys the other
 * object's WalkHandle component, not the object itself; an object without that component is left
 * alone.
 */
#include "enemies/RemoveWalkHandleScript.h"

#include "enemies/WalkHandle.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace {
void removeWalker(SceneObject& other) {
    if (auto* walker = other.getComponent<WalkHandle>()) destroy(*walker);
}
}  // namespace

void RemoveWalkHandleScript::onTriggerEnter(Collider& other) {
    removeWalker(other.gameObject());
}

void RemoveWalkHandleScript::onCollisionEnter(const Collision& collision) {
    removeWalker(collision.gameObject());
}

REGISTER_COMPONENT(RemoveWalkHandleScript);
