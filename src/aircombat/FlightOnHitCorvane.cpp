/*
 * Turns physics contacts into crash damage. Trigger and collision callbacks both end in Hit, which
 * filters the other object by tag, plays a sound and charges Damage to the Status and the
 * DamageManagerCorvane of the plane, whichever it carries.
 */
#include "aircombat/FlightOnHitCorvane.h"

#include "aircombat/AircombatSupport.h"
#include "aircombat/DamageManagerCorvane.h"
#include "combat/Status.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

#include <algorithm>

void FlightOnHitCorvane::onTriggerEnter(Collider& other) {
    Hit(other.gameObject());
}

void FlightOnHitCorvane::onCollisionEnter(const Collision& collision) {
    if (collision.collider) Hit(collision.collider->gameObject());
}

void FlightOnHitCorvane::Hit(SceneObject& other) {
    const std::string& tag = other.tag();
    // The airport check comes first, so that tag spares the plane even if it is also listed in
    // Tag.
    if (tag == AirportTag || std::find(Tag.begin(), Tag.end(), tag) == Tag.end()) return;
    const Vector3 at = transform().position();
    AudioSource::playRandomClipAtPoint(SoundOnHit, at);
    if (auto* status = getComponent<Status>()) {
        const bool alive = status->hp > 0;
        // The plane's position stands in for the velocity as well.
        status->ApplyDamage(Damage, at, tag, at, false);
        // Comparing hp before and after limits the hooks to the contact that uses it up: going
        // from 80 to 0 runs them, a further contact at 0 does not.
        if (alive && status->hp <= 0) aircombat::runDeathHooks(gameObject(), &other);
    }
    // A plane whose armour is hit points crashes through them too.
    if (auto* armour = getComponent<DamageManagerCorvane>()) armour->ApplyDamage(Damage, &other);
}

REGISTER_COMPONENT(FlightOnHitCorvane);
