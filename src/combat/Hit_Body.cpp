/*
 * Brings both forms of bullet hit to one place, hit_zone::receive, which heads use as well.
 */
#include "combat/Hit_Body.h"

#include "combat/Status.h"
#include "platform/physics/Collider.h"

void hit_zone::receive(HitReceiver& receiver, Vector3 position, const std::string& tag,
                       float damage, Vector3 velocity) {
    // Without a root or a Status no damage is dealt, yet the hit sound is still requested.
    if (SceneObject* body = receiver.root.get()) {
        // The cast drops fractions: a ratio of 0.5 with damage 25 gives 12.
        if (auto* status = body->getComponent<Status>())
            status->ApplyDamage(static_cast<int>(receiver.damageRatio * damage), velocity, tag,
                                position);
    }
    receiver.playHitSoundAt(position);
}

void Hit_Body::OnHit(const RaycastHit& hit, float bulletDamage, Vector3 bulletVelocity) {
    // A hit without a collider goes on with an empty tag.
    hit_zone::receive(*this, hit.point, hit.collider ? hit.collider->tag() : std::string(),
                      bulletDamage, bulletVelocity);
}

void Hit_Body::OnHit(Vector3 position, const std::string& tag, float damage,
                     Vector3 bulletVelocity) {
    hit_zone::receive(*this, position, tag, damage, bulletVelocity);
}

REGISTER_COMPONENT(Hit_Body);
