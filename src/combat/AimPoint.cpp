/*
 * Falls back to the transform's own position when the target has no collider or its collider is
 * disabled.
 */
#include "combat/AimPoint.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

Vector3 bodyAimPoint(const Transform& target) {
    if (const Collider* body = target.gameObject().getComponent<Collider>();
        body && body->enabled())
        return body->bounds().center;
    return target.position();
}
