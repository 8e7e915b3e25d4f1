/*
 * Walks the enemy towards a random point, turning as it goes, and picks a new one when timethink
 * runs out. Without a Status, or at zero hp, it stays where it is.
 */
#include "combat/Enemy.h"

#include "platform/animation/Animation.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

void Enemy::run() {
    if (Transform* body = Myself.get()) {
        if (auto* anim = body->gameObject().getComponent<Animation>()) anim->crossFade("run", 0.3f);
    }
}

void Enemy::onStart() {
    if (!status) status = getComponent<Status>();
    run();
}

void Enemy::update() {
    if (!status || status->hp <= 0) return;
    run();
    if (timethink <= 0) {
        // World coordinates around the origin, not offsets from the enemy.
        targetPosition = Vector3{static_cast<float>(Random::range(-200, 200)), 0,
                                 static_cast<float>(Random::range(-200, 200))};
        // Counted in frames: a draw of 300 lasts about 5 s at 60 frames per second.
        timethink = Random::range(100, 500);
    } else {
        --timethink;
    }
    Transform& self = transform();
    targetPosition.y = self.position().y;  // wander on the enemy's own level
    const float dt = Time::deltaTime();
    self.setRotation(Quaternion::slerp(
        self.rotation(), Quaternion::lookRotation(targetPosition - self.position()), dt * 5));
    self.setPosition(Vector3::moveTowards(self.position(), targetPosition, Speed * dt));
}

REGISTER_COMPONENT(Enemy);
