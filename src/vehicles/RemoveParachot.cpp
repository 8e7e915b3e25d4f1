#include "vehicles/RemoveParachot.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>

void RemoveParachot::onStart() {
    removeParachot = this;
}

void RemoveParachot::update() {
    if (!parachot || !IsGrounded()) return;
    destroy(*parachot);
    destroy(*this);
}

bool RemoveParachot::IsGrounded() {
    const Transform& t = transform();
    const float length = distToGround + distanceFromGround;
    // The ray starts inside the crate: its own colliders (and the parachute's) are not ground.
    // The hits come nearest first.
    for (const RaycastHit& hit : Physics::raycastAll(t.position(), -t.up(), length)) {
        if (!hit.collider || hit.collider->transform().isChildOf(t)) continue;
        return std::find(terrainTag.begin(), terrainTag.end(), hit.collider->tag()) !=
               terrainTag.end();
    }
    return false;
}

REGISTER_COMPONENT(RemoveParachot);
