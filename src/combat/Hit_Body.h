#pragma once
// A damageable collider of a body: scales a bullet's damage by its ratio and hands it, with the
// collider's tag as the zone, to the Status on the root object.
#include "platform/kits/ActionCamera.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>

namespace hit_zone {
// What every zone does with a hit: damage = trunc(ratio × damage) to the root's Status (when it
// has one), then a hit sound at position. velocity is the bullet's forward × its hit force.
void receive(HitReceiver& receiver, Vector3 position, const std::string& tag, float damage,
             Vector3 velocity);
}  // namespace hit_zone

class Hit_Body : public HitReceiver {
public:
    template <class V>
    void describe(V& v) {
        HitReceiver::describe(v);
    }

    // From a single-target bullet: its ray hit, its Damage, forward × HitForce.
    void OnHit(const RaycastHit& hit, float bulletDamage, Vector3 bulletVelocity);
    // From an area bullet: the collider's position and tag, the damage after falloff.
    void OnHit(Vector3 position, const std::string& tag, float damage, Vector3 bulletVelocity);
};
