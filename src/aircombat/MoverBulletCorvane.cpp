/*
 * Moves a shot in each physics step: with RigidbodyProjectile off it drives the body at Speed,
 * otherwise it reads the body's velocity and turns the nose to match.
 */
#include "aircombat/MoverBulletCorvane.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void MoverBulletCorvane::onStart() {
    destroy(gameObject(), static_cast<float>(Lifetime));
}

void MoverBulletCorvane::fixedUpdate() {
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    if (RigidbodyProjectile) {
        const Vector3 v = body->velocity();
        // A zero velocity has no direction, so the nose keeps its heading.
        if (!(v == Vector3::zero())) transform().setForward(v.normalized());
    } else {
        body->setVelocity(transform().forward() * Speed);
    }
    if (Speed < SpeedMax) Speed += SpeedMult * Time::fixedDeltaTime();
}

REGISTER_COMPONENT(MoverBulletCorvane);
