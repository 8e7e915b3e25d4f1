/*
 * Books the object's removal at start, then each frame pushes the body along its forward and
 * raises Speed, which scales the next push.
 */
#include "legacy/MoverBullet.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void MoverBullet::onStart() {
    scene().destroy(gameObject(), static_cast<float>(Lifetime));
}

void MoverBullet::update() {
    if (!Projectile) {
        // The push adds up frame by frame: the bullet keeps speeding up.
        if (auto* body = getComponent<Rigidbody>())
            body->setVelocity(body->velocity() +
                              transform().forward() *
                                  (Time::deltaTime() * static_cast<float>(Speed)));
    }
    // From 78, with SpeedMult 1 and SpeedMax 80, Speed goes 79, 80 and stays there.
    if (Speed < SpeedMax) Speed = static_cast<int>(static_cast<float>(Speed) + SpeedMult);
}

REGISTER_COMPONENT(MoverBullet);
