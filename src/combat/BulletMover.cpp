#include "combat/BulletMover.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentType.h"

// The push lands with the enemy-fire work; the fields are in place for the bullet template.
void BulletMover::onStart() {}
void BulletMover::update() {}

REGISTER_COMPONENT(BulletMover);
