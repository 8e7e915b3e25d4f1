#include "combat/EnemyBulletCollision.h"

#include "combat/Status.h"
#include "platform/core/ComponentType.h"

// Contact handling lands with the enemy-fire work; the fields are in place for the shooters.
void EnemyBulletCollision::BulletCollision(SceneObject&) {}
void EnemyBulletCollision::onTriggerEnter(Collider&) {}
void EnemyBulletCollision::onCollisionEnter(const Collision&) {}

REGISTER_COMPONENT(EnemyBulletCollision);
