/*
 * Turns a round's movement into hits: update casts a line from last frame's position to the
 * current one, so a fast round can't jump a thin collider between frames. A hit damages the struck
 * object, spawns the effect, runs Splash if there is a radius, and destroys the round.
 */
#include "legacy/ProjectileDamage.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

void ProjectileDamage::onStart() {
    last_ = transform().position();
}

void ProjectileDamage::update() {
    const Vector3 now = transform().position();
    RaycastHit hit;
    const bool struck =
        Physics::linecast(last_, now, hit, Layers::kDefaultRaycastMask, QueryTriggers::Ignore);
    // Moved on before the early return, so each line starts where the previous one ended.
    last_ = now;
    if (!struck || !hit.collider) return;
    // The body the collider belongs to takes the damage (a target's parts share its health).
    Rigidbody* body = hit.collider->attachedRigidbody();
    SceneObject& struckObject = body ? body->gameObject() : hit.collider->gameObject();
    if (ImpactEffect)
        scene().instantiate(*ImpactEffect, hit.point, Quaternion::lookRotation(hit.normal));
    Messages::send(struckObject, "ApplyDamage", Damage);
    if (SplashRadius > 0) Splash(hit.point, &struckObject);
    scene().destroy(gameObject());
}

void ProjectileDamage::Splash(Vector3 centre, const SceneObject* struck) {
    std::vector<SceneObject*> hurt;
    for (Collider* c : Physics::overlapSphere(centre, SplashRadius)) {
        Rigidbody* body = c->attachedRigidbody();
        SceneObject* o = body ? &body->gameObject() : &c->gameObject();
        // Once per body, and the one struck took the full hit already.
        if (o == struck || std::find(hurt.begin(), hurt.end(), o) != hurt.end()) continue;
        hurt.push_back(o);
        // The share falls evenly with the distance to the object's origin: with SplashRadius 4 and
        // Damage 25, an origin 1 away gets 0.75 of it, 18.75, and one 4 or more away gets nothing.
        const float d = Vector3::distance(centre, o->transform().position());
        const float share = 1 - std::min(d / SplashRadius, 1.0f);
        if (share > 0) Messages::send(*o, "ApplyDamage", Damage * share);
    }
}

REGISTER_COMPONENT(ProjectileDamage);
