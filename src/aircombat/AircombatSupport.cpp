/*
 * Routes damage to whichever health component owns the object that was hit, and sees that its
 * death hooks run. Both lookups try DamageManagerCorvane before Status, so healthHolder names the
 * same object that hurt would charge. The manager runs the hooks on its own; for a Status they are
 * run from here.
 */
#include "aircombat/AircombatSupport.h"

#include "aircombat/DamageManagerCorvane.h"
#include "aircombat/FlightOnDeadCorvane.h"
#include "combat/Status.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace aircombat {

SceneObject* healthHolder(SceneObject& hit) {
    if (auto* manager = hit.getComponentInParent<DamageManagerCorvane>())
        return &manager->gameObject();
    if (auto* status = hit.getComponentInParent<Status>()) return &status->gameObject();
    return nullptr;
}

bool hurt(SceneObject& hit, int damage, SceneObject* killer, const std::string& cause,
          Vector3 where) {
    if (auto* manager = hit.getComponentInParent<DamageManagerCorvane>()) {
        manager->ApplyDamage(damage, killer);  // runs the hooks itself at death
        return true;
    }
    if (auto* status = hit.getComponentInParent<Status>()) {
        // A holder already at zero takes nothing more, which keeps the hooks from running twice.
        if (status->hp <= 0) return false;
        SceneObject& holder = status->gameObject();
        // The killer is held as a Ref across ApplyDamage and read back for the hooks, instead of
        // reusing the raw pointer.
        Ref<SceneObject> killerRef = killer;
        // A shot from the player books the kill; a crash or another pilot's shot does not.
        const bool byPlayer = killer && killer->compareTag("Player");
        status->ApplyDamage(damage, where, cause, where, byPlayer);
        if (status->hp <= 0) runDeathHooks(holder, killerRef.get());
        return true;
    }
    return false;
}

void runDeathHooks(SceneObject& dead, SceneObject* killer) {
    for (auto* hook : dead.getComponents<FlightOnDeadCorvane>())
        hook->OnDead(killer);
}

}  // namespace aircombat
