/*
 * Steers in two loops that meet in the transform's heading: the frame update turns the nose toward
 * Target, and the physics step sends the body along that nose. A Target already present is
 * followed; with Seeker on, one is picked here after a frame-counted delay. Near the end of
 * LifeTime the update sets off the DamageCorvane component and stops guiding.
 */
#include "aircombat/MoverMissileCorvane.h"

#include "aircombat/DamageCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The largest int DistanceLock becomes 2^31 as a float, so the first candidate to pass the range
// test beats this start value.
constexpr float kFar = 2147483648.0f;  // 2^31
}

void MoverMissileCorvane::onStart() {
    timeCount = Time::time();
    destroy(gameObject(), LifeTime);
}

float MoverMissileCorvane::cosineTo(const SceneObject& object) const {
    const Vector3 dir = (object.transform().position() - transform().position()).normalized();
    return Vector3::dot(transform().forward(), dir);
}

void MoverMissileCorvane::fixedUpdate() {
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    // Speed is a distance per physics step: it is scaled by the step, not per second.
    Vector3 v = transform().forward() * Speed * dt;
    v += Vector3(Random::range(-Noise.x, Noise.x), Random::range(-Noise.y, Noise.y),
                 Random::range(-Noise.z, Noise.z));
    body->setVelocity(v);
    if (Speed < SpeedMax) Speed += SpeedMult * dt;
}

void MoverMissileCorvane::update() {
    const float now = Time::time();
    const float dt = Time::deltaTime();
    // With LifeTime 5 this window opens 4.5 seconds after the start; a missile with no
    // DamageCorvane keeps steering through it.
    if (now >= timeCount + LifeTime - 0.5f) {
        if (auto* damage = getComponent<DamageCorvane>()) {
            damage->Active();
            return;
        }
    }

    if (SceneObject* aim = Target.get()) {
        const Quaternion look =
            Quaternion::lookRotation(aim->transform().position() - transform().position());
        transform().setRotation(Quaternion::slerp(transform().rotation(), look, dt * Damping));
        // At the default 0.5 the cone reaches 60 degrees off the nose. After a seeker's own lock,
        // locked is still set here, so the next search waits one frame.
        if (cosineTo(*aim) < TargetLockDirection) Target = nullptr;  // never taken back
    }

    if (Seeker) {
        // With DurationLock 40 the counter climbs from 0 to 41, so the search first runs on the
        // 42nd update.
        if (timetorock <= DurationLock) {
            timetorock += 1;
        } else if (!locked && !Target) {
            float best = kFar;
            for (const std::string& tag : TargetTag) {
                for (SceneObject* object : SceneObject::findGameObjectsWithTag(tag)) {
                    const float dist =
                        Vector3::distance(object->transform().position(), transform().position());
                    if (cosineTo(*object) >= TargetLockDirection &&
                        dist < static_cast<float>(DistanceLock)) {
                        if (dist < best) {
                            Target = object;
                            best = dist;
                        }
                        locked = true;
                    }
                }
            }
        }
    }
    if (!Target) locked = false;
}

REGISTER_COMPONENT(MoverMissileCorvane);
