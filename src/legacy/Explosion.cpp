/*
 * Plays one random sound and applies one radial push when the component starts; nothing repeats
 * later.
 */
#include "legacy/Explosion.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kUpwardsModifier = 3;
}  // namespace

void Explosion::onStart() {
    // Read once, so sound and push share the same centre.
    const Vector3 centre = transform().position();
    AudioSource::playRandomClipAtPoint(Sounds, centre);
    Physics::addExplosionForce(centre, static_cast<float>(Force), static_cast<float>(Radius),
                               kUpwardsModifier);
}

REGISTER_COMPONENT(Explosion);
