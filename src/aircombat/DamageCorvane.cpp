/*
 * Carries a round from launch to impact. A fuse in update or a contact in onCollisionEnter leads
 * to Active, which spawns the effect, applies any blast, frees the trail and destroys the round.
 * BulletCollision does the harm for both kinds: once for a direct hit, or once per collider in a
 * blast with a reduced share. Owner has to be set before onStart, where the shooter's colliders
 * are excluded and its health component is looked up.
 */
#include "aircombat/DamageCorvane.h"

#include "aircombat/AircombatSupport.h"
#include "aircombat/DamageManagerCorvane.h"
#include "aircombat/WeaponBaseCorvane.h"
#include "combat/CombatHooks.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "state/Global.h"

#include <algorithm>
#include <cmath>

void DamageCorvane::onStart() {
    timetemp = Time::time();
    // A random fuse lasts between half and all of TimeActive, so 4 becomes 2 to 4 seconds; 0 stays
    // 0 and means no fuse.
    if (RandomTimeActive) TimeActive = Random::range(TimeActive * 0.5f, TimeActive);
    SceneObject* owner = Owner.get();
    if (!owner) return;
    const auto ownerColliders = owner->getComponentsInChildren<Collider>();
    if (ownerColliders.empty()) return;
    for (Collider* mine : gameObject().getComponentsInChildren<Collider>())
        for (Collider* theirs : ownerColliders)
            Physics::ignoreCollision(*mine, *theirs);
    status = owner->getComponent<DamageManagerCorvane>();
}

void DamageCorvane::update() {
    if (TimeActive > 0 && Time::time() >= timetemp + TimeActive) Active();
}

void DamageCorvane::onCollisionEnter(const Collision& collision) {
    if (!HitedActive || !collision.collider) return;
    SceneObject& other = collision.collider->gameObject();
    if (other.compareTag("Particle")) return;
    if (other.tag() == gameObject().tag()) return;  // two rounds of one kind pass each other
    // An explosive round skips the direct hit because the blast in Active reaches the struck
    // object too.
    if (!Explosive) BulletCollision(other);
    Active();
}

void DamageCorvane::Active() {
    if (gameObject().destroyPending()) return;  // a fuse and a contact in the same frame
    const Vector3 centre = transform().position();
    if (SceneObject* effect = Effect.get()) {
        SceneObject& clone = instantiate(*effect, centre, transform().rotation());
        destroy(clone, LifeTimeEffect);
    }
    if (Explosive) {
        for (Collider* collider : Physics::overlapSphere(centre, ExplosionRadius)) {
            if (&collider->gameObject() == &gameObject()) continue;
            // Falloff: full at the centre, nothing at the edge of the blast.
            const float d = Vector3::distance(collider->closestPointOnBounds(centre), centre);
            // With radius 20, a collider 5 away gets a share of 0.75, so Damage 10 gives 7.5,
            // rounded to 8 points. The radius test avoids dividing by zero.
            BulletCollision(collider->gameObject(),
                            ExplosionRadius > 0 ? std::max(0.0f, 1 - d / ExplosionRadius) : 1);
            if (Rigidbody* body = collider->attachedRigidbody())
                body->addExplosionForce(ExplosionForce, centre, ExplosionRadius, 3);
        }
    }
    if (SceneObject* trail = DestroyAfterObject.get()) {
        // The trail is detached before the round is destroyed so that it can outlive it; emission
        // stops and the smoke already out fades on its own.
        trail->transform().setParent(nullptr, true);
        if (auto* emitter = trail->getComponent<ParticleEmitter>()) emitter->ratePerSecond = 0;
        destroy(*trail, DestryAfterDuration);
    }
    destroy(gameObject());
}

// The tag compared is that of the health holder, not of the collider that was struck.
bool DamageCorvane::counts(const SceneObject& victim) const {
    const auto* mover = getComponent<WeaponBaseCorvane>();
    if (!mover) return true;  // a round without a mover hurts whatever it strikes
    return std::find(mover->TargetTag.begin(), mover->TargetTag.end(), victim.tag()) !=
           mover->TargetTag.end();
}

void DamageCorvane::BulletCollision(SceneObject& hit, float share) {
    // Outside running play the round just vanishes. On a contact hit, Active then finds it pending
    // destruction and leaves no effect.
    if (Global::isSuccess || Global::isPause || !Global::isGameStarted) {
        destroy(gameObject());
        return;
    }
    const bool shooterAlive = !status || status->HP >= 1;
    if (!shooterAlive) return;  // the dead fire no more harm
    // The shared player health drops by a fixed step whatever the share, and before the tag filter
    // below is applied.
    if (hit.compareTag(playerTag) && Global::playerHealth > 0) {
        Global::playerHealth -= Global::playerHealthDecRatio;
        combat_hooks::playerHited();
    }
    SceneObject* holder = aircombat::healthHolder(hit);
    // The owner is left out here as well, since a blast can reach the plane that fired it.
    if (!holder || holder == Owner.get() || !counts(*holder)) return;
    const int points = static_cast<int>(std::lround(static_cast<float>(Damage) * share));
    if (points > 0) aircombat::hurt(*holder, points, Owner.get(), gameObject().tag(), transform().position());
}

REGISTER_COMPONENT(DamageCorvane);
