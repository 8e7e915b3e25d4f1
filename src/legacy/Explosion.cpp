#include "legacy/Explosion.h"

#include "legacy/LegacySounds.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kUpwardsModifier = 3;
}  // namespace

void Explosion::onStart() {
    const Vector3 centre = transform().position();
    const auto radius = static_cast<float>(Radius);
    const std::vector<Collider*> hits = Physics::overlapSphere(centre, radius);
    playRandomClipAt(Sounds, centre);
    for (Collider* c : hits) {
        if (Rigidbody* body = c->attachedRigidbody())
            body->addExplosionForce(static_cast<float>(Force), centre, radius, kUpwardsModifier);
    }
}

REGISTER_COMPONENT(Explosion);
