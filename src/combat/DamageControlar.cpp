/*
 * Spawns the effect as an object of its own, so that it outlives the bullet destroyed right after.
 */
#include "combat/DamageControlar.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

void DamageControlar::Active() {
    if (SceneObject* tmpl = bullet_flight::pick(DefaultParticles)) {
        const Transform& t = transform();
        destroy(instantiate(*tmpl, t.position(), t.rotation()), 3);
    }
    destroy(gameObject());
}

REGISTER_COMPONENT(DamageControlar);
