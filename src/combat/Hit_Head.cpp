/*
 * Forwards both forms of head hit to the shared hit_zone::receive, so a change to damage handling
 * there reaches the head as well.
 */
#include "combat/Hit_Head.h"

#include "platform/physics/Collider.h"

void Hit_Head::OnHit(const RaycastHit& hit, float bulletDamage, Vector3 bulletVelocity) {
    hit_zone::receive(*this, hit.point, hit.collider ? hit.collider->tag() : std::string(),
                      bulletDamage, bulletVelocity);
}

void Hit_Head::OnHit(Vector3 position, const std::string& tag, float damage,
                     Vector3 bulletVelocity) {
    hit_zone::receive(*this, position, tag, damage, bulletVelocity);
}

REGISTER_COMPONENT(Hit_Head);
