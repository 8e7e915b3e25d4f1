#pragma once
// The head's collider: the same as a body zone; the ratio set on it and its tag make it a head.
#include "combat/Hit_Body.h"
#include "platform/kits/ActionCamera.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>

class Hit_Head : public HitReceiver {
public:
    template <class V>
    void describe(V& v) {
        HitReceiver::describe(v);
    }

    void OnHit(const RaycastHit& hit, float bulletDamage, Vector3 bulletVelocity);
    void OnHit(Vector3 position, const std::string& tag, float damage, Vector3 bulletVelocity);
};
