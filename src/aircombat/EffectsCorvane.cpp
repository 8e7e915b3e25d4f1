/*
 * Implements small, independent effects that share no state with each other. Blast, debris, timer
 * and kick do their work once in onStart, using whatever their fields hold by then. The repair
 * acts when a collider enters its trigger, while the light fades per frame and the spin advances
 * per physics step.
 */
#include "aircombat/EffectsCorvane.h"

#include "aircombat/AircombatSupport.h"
#include "aircombat/DamageManagerCorvane.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

namespace {
// Each component uniform in [-c, +c].
Vector3 randomWithin(Vector3 c) {
    return {Random::range(-c.x, c.x), Random::range(-c.y, c.y), Random::range(-c.z, c.z)};
}
}  // namespace

void ExplosionCorvane::onStart() {
    const Vector3 centre = transform().position();
    AudioSource::playRandomClipAtPoint(Sounds, centre);
    Physics::addExplosionForce(centre, static_cast<float>(Force), static_cast<float>(Radius), 3);
}

void ExplosionObjectCorvane::onStart() {
    const Vector3 centre = transform().position();
    AudioSource::playRandomClipAtPoint(Sounds, centre);
    SceneObject* piece = Debris.get();
    if (!piece) return;
    // Offsets are drawn in whole tenths, at most 1 to each side and from -1 to 2 in height; a Num
    // of zero or less spawns nothing.
    for (int n = 0; n < Num; ++n) {
        // Higher above the centre than below it.
        const Vector3 offset(static_cast<float>(Random::range(-10, 10)) / 10,
                             static_cast<float>(Random::range(-10, 20)) / 10,
                             static_cast<float>(Random::range(-10, 10)) / 10);
        SceneObject& clone = instantiate(*piece, centre + offset, transform().rotation());
        destroy(clone, LifeTimeObject);
        const int s = RandomScale ? Random::range(1, Scale) : Scale;
        // A Scale of 0 without RandomScale leaves the piece at its own size.
        if (s > 0) {
            const float f = static_cast<float>(s);
            clone.transform().setLocalScale({f, f, f});
        }
        if (auto* body = clone.getComponent<Rigidbody>()) body->addForce(randomWithin(Force));
    }
}

void DeadTimeCorvane::onStart() {
    destroy(gameObject(), LifeTime);
}

void AddForceCorvane::onStart() {
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    // The rolled vector replaces the limits in Force, so afterwards the field holds the push that
    // was applied.
    if (RandomForce) Force = randomWithin(Force);
    body->addForce(Force);
    if (RandomTurque) TurqueForce = randomWithin(TurqueForce);
    body->addTorque(TurqueForce);
}

void HealActiveCorvane::onTriggerEnter(Collider& other) {
    // The collider may sit on a child part, so the search goes through its rigidbody's object,
    // where the health component is expected.
    SceneObject& owner =
        other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (auto* manager = owner.getComponent<DamageManagerCorvane>()) manager->HP += HPFill;
}

void FlashLightCorvane::update() {
    // Scaling by the frame time makes LightMult a loss per second: at 2, a 0.02 s frame takes off
    // 0.04.
    if (auto* light = getComponent<Light>()) light->intensity -= LightMult * Time::deltaTime();
}

void WheelCorvane::fixedUpdate() {
    // Axis gives both direction and speed: (0, 90, 0) turns 1.8 per 0.02 s step.
    transform().rotate(Axis * Time::fixedDeltaTime());
}

REGISTER_COMPONENT(ExplosionCorvane);
REGISTER_COMPONENT(ExplosionObjectCorvane);
REGISTER_COMPONENT(DeadTimeCorvane);
REGISTER_COMPONENT(AddForceCorvane);
REGISTER_COMPONENT(HealActiveCorvane);
REGISTER_COMPONENT(FlashLightCorvane);
REGISTER_COMPONENT(WheelCorvane);
