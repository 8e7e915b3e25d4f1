/*
 * Raises the Rigidbody's forward velocity each frame unless Projectile is set.
 */
#include "combat/BulletMover.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void BulletMover::onStart() {
    destroy(gameObject(), static_cast<float>(Lifetime));
}

void BulletMover::update() {
    if (!Projectile) {
        // Speed acts as an acceleration here: at 80, a frame of 0.02 s adds 1.6.
        if (auto* body = getComponent<Rigidbody>())
            body->setVelocity(body->velocity() + transform().forward() * Time::deltaTime() * Speed);
    }
    if (Speed < SpeedMax) Speed += SpeedMult;
}

REGISTER_COMPONENT(BulletMover);
