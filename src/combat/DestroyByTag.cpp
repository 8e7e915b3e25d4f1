#include "combat/DestroyByTag.h"

#include "platform/core/ComponentType.h"

// Contact handling lands with the enemy-fire work; the fields and event are in place for users.
void DestroyByTag::onCollider(SceneObject&) {}
bool DestroyByTag::isDestroyTag(const std::string&) const { return false; }
void DestroyByTag::onTriggerEnter(Collider&) {}
void DestroyByTag::onCollisionEnter(const Collision&) {}

REGISTER_COMPONENT(DestroyByTag);
