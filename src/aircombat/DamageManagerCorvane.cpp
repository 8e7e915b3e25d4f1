/*
 * Keeps an object's hit points and takes it through fire, wreck and removal. Both ApplyDamage
 * forms end in the same code, which calls Dead when HP reaches zero or less. HPmax is taken from
 * HP at start and serves as the base for the fire threshold.
 */
#include "aircombat/DamageManagerCorvane.h"

#include "aircombat/AircombatSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

void DamageManagerCorvane::onStart() {
    HPmax = HP;
}

void DamageManagerCorvane::ApplyDamage(int damage, SceneObject* killer) {
    ApplyDamage(damage, killer, false);
}

void DamageManagerCorvane::ApplyDamage(int damage, SceneObject* killer, bool) {
    // Further hits can arrive after the fatal one, and without this check Dead would run again.
    if (HP <= 0) return;  // dead once
    HP -= damage;
    AudioSource::playRandomClipAtPoint(HitSound, transform().position());
    // With HPmax 100 the fire starts at 49, not at 50.
    if (SceneObject* fire = OnFireParticle.get(); fire && HP < static_cast<int>(HPmax * 0.5f)) {
        instantiate(*fire, &transform());
        OnFireParticle = nullptr;  // it catches fire once
    }
    if (HP <= 0) Dead(killer);
}

void DamageManagerCorvane::Dead(SceneObject* killer) {
    if (SceneObject* wreck = Effect.get()) {
        SceneObject& clone = instantiate(*wreck, transform().position(), transform().rotation());
        auto* body = getComponent<Rigidbody>();
        auto* cloneBody = clone.getComponent<Rigidbody>();
        if (body && cloneBody) {
            // The wreck takes over the plane's velocity, so it carries on along the same path
            // while tumbling.
            cloneBody->setVelocity(body->velocity());
            cloneBody->addTorque(Random::rotation().eulerAngles() *
                                 static_cast<float>(Random::range(100, 2000)));
        }
    }
    Log::info("{} destroyed by {}", gameObject().name(), killer ? killer->name() : "nothing");
    // The hooks run before destroy, while the object is still whole for them to use.
    aircombat::runDeathHooks(gameObject(), killer);
    destroy(gameObject());
}

REGISTER_COMPONENT(DamageManagerCorvane);
