/*
 * Flies a projectile forward and, as a seeker, turns it towards a target. Each update checks the
 * end of life first, then steers, speeds up and sets the velocity, so the motion follows the new
 * heading. The gun may already have set target; otherwise search picks the nearest one in range.
 */
#include "combat/MissileMover.h"

#include "combat/DamageControlar.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

void MissileMover::onStart() {
    timeCount = Time::time();
    destroy(gameObject(), LifeTime);
}

void MissileMover::update() {
    // Half a second before the timed destroy a warhead is set off instead; without one the missile
    // flies on until then.
    if (Time::time() >= timeCount + LifeTime - 0.5f) {
        if (auto* warhead = getComponent<DamageControlar>()) {
            warhead->Active();
            return;  // gone with the blast
        }
    }

    if (Seeker) {
        // Counts updates, not seconds, before the first search.
        if (timetorock <= DurationLock)
            ++timetorock;
        else if (!locked && !target)
            search();

        if (SceneObject* aim = target.get()) track(*aim);
        // Losing the target reopens the search.
        if (!target) locked = false;
    }

    if (static_cast<float>(Speed) < SpeedMax) Speed += SpeedMult;

    if (auto* body = getComponent<Rigidbody>()) {
        const Vector3 jitter{Random::range(-Noise.x, Noise.x), Random::range(-Noise.y, Noise.y),
                             Random::range(-Noise.z, Noise.z)};
        body->setVelocity(transform().forward() * static_cast<float>(Speed) * Time::deltaTime() +
                          jitter);
    }
}

void MissileMover::search() {
    const auto candidates = SceneObject::findGameObjectsWithTag(targettag);
    if (candidates.empty()) return;
    const Vector3 here = transform().position();
    float best = 2147483648.0f;
    for (SceneObject* candidate : candidates) {
        const float d = Vector3::distance(candidate->transform().position(), here);
        if (d < static_cast<float>(distanceLock)) {
            locked = true;
            if (d < best) {
                best = d;
                target = candidate;
            }
        }
    }
}

// damping grows by 0.9 per call, so the turn tightens the longer the missile tracks.
void MissileMover::track(SceneObject& aim) {
    damping += 0.9f;
    Transform& t = transform();
    const Vector3 toTarget = aim.transform().position() - t.position();
    const Quaternion wanted = Quaternion::lookRotation(toTarget);
    t.setRotation(Quaternion::slerp(t.rotation(), wanted, Time::deltaTime() * damping));
    // A target too far off the nose is given up.
    if (Vector3::dot(toTarget.normalized(), t.forward()) < targetlockdirection) target = nullptr;
}

REGISTER_COMPONENT(MissileMover);
