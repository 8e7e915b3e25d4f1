#include "legacy/ProjectileDamage.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void ProjectileDamage::onStart() {
    last_ = transform().position();
}

void ProjectileDamage::update() {
    const Vector3 now = transform().position();
    RaycastHit hit;
    const bool struck = Physics::linecast(last_, now, hit, Layers::kDefaultRaycastMask,
                                          QueryTriggers::Ignore);
    last_ = now;
    if (!struck || !hit.collider) return;
    // The body the collider belongs to takes the damage (a target's parts share its health).
    Rigidbody* body = hit.collider->attachedRigidbody();
    SceneObject& struckObject = body ? body->gameObject() : hit.collider->gameObject();
    if (ImpactEffect)
        scene().instantiate(*ImpactEffect, hit.point, Quaternion::lookRotation(hit.normal));
    Messages::send(struckObject, "ApplyDamage", Damage);
    scene().destroy(gameObject());
}

REGISTER_COMPONENT(ProjectileDamage);
