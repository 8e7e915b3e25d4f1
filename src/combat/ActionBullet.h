#pragma once
// Base of the player's bullets: damage values and the class-wide notice for shot pickups. The
// flight shared by all bullet kinds (backward ray each step, look-ahead for the bullet-time
// camera, impact effects) lives in bullet_flight below; each kind picks its hit handling.
#include "combat/CombatHooks.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/Status.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kits/ActionCamera.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/Global.h"

#include <algorithm>
#include <string>
#include <vector>

class ActionBullet : public Behaviour {
public:
    using BulletHitedDeleggate = Event<SceneObject*, std::string>;
    // Raised for each collider with an ignored tag a bullet's ray passes: its object and tag.
    static inline Event<SceneObject*, std::string> OnHited;
    int Damage = 100;
    int HitForce = 3000;

    template <class V>
    void describe(V& v) {
        v("Damage", Damage);
        v("HitForce", HitForce);
    }

    static void BulletHited(SceneObject* obj, const std::string& tag);
};

namespace bullet_flight {

// What a hit does: area damage with one effect per bullet, area damage with an effect per
// collider, or damage to the one collider the ray met.
enum class Kind { Area, AreaEach, Single };

inline constexpr float kNormalStep = 0.02f;
inline constexpr int kEffectCap = 5;  // live "bullethitEffect" objects before the oldest go
inline constexpr const char* kEffectTag = "bullethitEffect";

template <class B>
bool tagPasses(const B& b, const std::string& tag) {
    return std::find(b.IgnoreTag.begin(), b.IgnoreTag.end(), tag) == b.IgnoreTag.end();
}

template <class B>
bool isDestroyer(const B& b, const std::string& tag) {
    return std::find(b.DestroyerTag.begin(), b.DestroyerTag.end(), tag) != b.DestroyerTag.end();
}

// A collider counts once, and no more than HitCountMax colliders count at all.
template <class B>
bool hitListCheck(B& b, Collider* c) {
    if (static_cast<int>(b.hittedList.size()) >= b.HitCountMax) return false;
    for (const auto& r : b.hittedList)
        if (r.get() == c) return false;
    b.hittedList.emplace_back(c);
    return true;
}

// The camera to notify, or null: none in the scene, no preset, or the bullet hit on its first
// frame (too close to be worth a follow shot).
template <class B>
ActionCamera* notifier(B& b) {
    ActionCamera* cam = b.actionPreset.get();
    if (!cam || !cam->preset() || b.firsthited) return nullptr;
    return cam;
}

// Along the velocity; a bullet at rest (or without a body) looks back along its facing, so it
// still tests the way behind it.
template <class B>
Vector3 flightDir(B& b) {
    Rigidbody* rb = b.template getComponent<Rigidbody>();
    const Vector3 dir = rb ? rb->velocity().normalized() : Vector3{};
    return dir == Vector3::zero() ? b.transform().forward() : dir;
}

// How far the bullet went in the physics step before this one. A frame can pass without a step
// (60 frames a second against 50 steps): the frame's own measure then reads "did not move"
// although the step before it carried the bullet its full way.
template <class B>
float lastStepLength(B& b) {
    Rigidbody* rb = b.template getComponent<Rigidbody>();
    return rb ? rb->velocity().magnitude() * Time::fixedDeltaTime() : 0.0f;
}

template <class B>
Vector3 hitVelocity(B& b) {
    return b.transform().forward() * static_cast<float>(b.HitForce);
}

inline SceneObject* pick(const std::vector<Ref<SceneObject>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size())))].get();
}

inline void capEffects() {
    auto effects = SceneObject::findGameObjectsWithTag(kEffectTag);
    if (effects.size() >= static_cast<std::size_t>(kEffectCap)) {
        destroy(*effects[0]);
        destroy(*effects[1]);
    }
}

inline void face(SceneObject& effect, Vector3 normal) {
    if (normal.sqrMagnitude() > 0) effect.transform().setForward(normal);
}

template <class B>
void moveBullet(B& b, Vector3 p) {
    if (Rigidbody* rb = b.template getComponent<Rigidbody>())
        rb->setPosition(p);
    else
        b.transform().setPosition(p);
}

// Head shot, or the hit that makes the mission's last kill.
template <class B>
bool worthFollowing(B& b, const std::string& tag, HitReceiver* r) {
    if (tag == "hit_head") return true;
    if (Global::targetKill != Global::totalKill + 1) return false;
    if constexpr (B::kKind == Kind::Single) {
        // Only when this very hit empties the body's health.
        Status* s = r && r->root ? r->root->getComponent<Status>() : nullptr;
        return s && s->hp >= 1 &&
               static_cast<float>(s->hp) - static_cast<float>(b.Damage) * r->damageRatio <= 0;
    } else {
        return true;
    }
}

inline void areaForm(HitReceiver& r, Vector3 position, const std::string& tag, float damage,
                     Vector3 velocity) {
    if (auto* head = dynamic_cast<Hit_Head*>(&r))
        head->OnHit(position, tag, damage, velocity);
    else if (auto* body = dynamic_cast<Hit_Body*>(&r))
        body->OnHit(position, tag, damage, velocity);
    else
        hit_zone::receive(r, position, tag, damage, velocity);
}

inline void recordForm(HitReceiver& r, const RaycastHit& hit, float damage, Vector3 velocity) {
    if (auto* head = dynamic_cast<Hit_Head*>(&r))
        head->OnHit(hit, damage, velocity);
    else if (auto* body = dynamic_cast<Hit_Body*>(&r))
        body->OnHit(hit, damage, velocity);
    else
        hit_zone::receive(r, hit.point, hit.collider ? hit.collider->tag() : std::string(), damage,
                          velocity);
}

// Effect by the hit's tag, else (for real hits) a capped default effect.
template <class B>
void handleParticles(B& b, const std::string& tag, Vector3 point, Quaternion rotation,
                     Vector3 normal, bool ignored, Transform* hitTransform) {
    SceneObject* tmpl = nullptr;
    auto entry = std::find_if(b.HitedParticles.begin(), b.HitedParticles.end(),
                              [&](const auto& p) { return p.tag == tag; });
    if (entry != b.HitedParticles.end() && !entry->Particles.empty()) {
        tmpl = pick(entry->Particles);
        if (tag == "water") b.isHitedToWater = true;
    } else if (!ignored && !b.DefaultParticles.empty()) {
        capEffects();
        tmpl = pick(b.DefaultParticles);
    }
    if (!tmpl) return;
    SceneObject& e = instantiate(*tmpl, point, rotation);
    face(e, normal);
    if constexpr (B::kKind == Kind::Single)
        if (hitTransform) e.transform().setParent(hitTransform);
    destroy(e, B::kKind == Kind::Area ? 15.0f : 5.0f);
}

template <class B>
void handleParticlesFor(B& b, const RaycastHit& hit, bool ignored) {
    Transform* t = hit.transform();
    handleParticles(b, hit.collider->tag(), hit.point, t ? t->rotation() : Quaternion{}, hit.normal,
                    ignored, t);
}

// Damages every receiver within explosionRadius, each collider with its own tag. Returns the
// effect it spawned that counts as the hit's effect (area bullets with one effect only).
template <class B>
SceneObject* areaDamage(B& b, const RaycastHit& rayHit) {
    SceneObject* spawned = nullptr;
    const std::string rayTag = rayHit.collider->tag();
    for (Collider* c : Physics::overlapSphere(b.transform().position(), b.explosionRadius)) {
        b.isRlHited = true;
        const Vector3 bp = b.transform().position();
        const float d = Vector3::distance(bp, c->closestPointOnBounds(bp));
        const float falloff = Mathf::clamp01(d / b.explosionRadius);
        const Transform& ct = c->transform();
        if (HitReceiver* r = c->gameObject().template getComponent<HitReceiver>()) {
            bool effectAllowed = r->hitEffect && !b.isHitedToWater;
            if constexpr (B::kKind == Kind::Area)
                effectAllowed = effectAllowed && !b.isParticleFired;
            if (effectAllowed) {
                SceneObject& e = instantiate(*r->hitEffect, ct.position(), ct.rotation());
                if constexpr (B::kKind == Kind::Area) {
                    b.isParticleFired = true;
                    spawned = &e;
                }
            }
            if (ActionCamera* cam = notifier(b))
                if (rayTag == "hit_head" || Global::targetKill == Global::totalKill + 1)
                    cam->targetHit(b.gameObject(), r, rayHit.point);
            const Vector3 cp = ct.position();
            const std::string ctag = c->tag();
            moveBullet(b, cp);
            areaForm(*r, cp, ctag, (1 - falloff) * static_cast<float>(b.Damage), hitVelocity(b));
            b.runningLength = Vector3::distance(b.pointShoot, b.transform().position());
        } else {
            bool effectAllowed = !b.isHitedToWater;
            if constexpr (B::kKind == Kind::Area)
                effectAllowed = effectAllowed && !b.isParticleFired;
            if (effectAllowed) {
                if constexpr (B::kKind == Kind::Area) b.isParticleFired = true;
                handleParticlesFor(b, rayHit, false);
            }
        }
    }
    return spawned;
}

template <class B>
void push(B& b) {
    const Vector3 centre = b.transform().position();
    for (Collider* c : Physics::overlapSphere(centre, b.explosionRadius))
        if (Rigidbody* rb = c->attachedRigidbody())
            rb->addExplosionForce(b.explosionPower, centre, b.explosionRadius, 3);
}

template <class B>
void defaultEffect(B& b, const RaycastHit& hit, SceneObject* spawned) {
    bool allowed = !b.DefaultParticles.empty() && !b.isHitedToWater;
    if constexpr (B::kKind == Kind::Area) allowed = allowed && !b.isParticleFired;
    if (allowed) {
        capEffects();
        if (SceneObject* tmpl = pick(b.DefaultParticles)) {
            Transform* t = hit.transform();
            spawned = &instantiate(*tmpl, hit.point, t ? t->rotation() : Quaternion{});
        }
        if constexpr (B::kKind == Kind::Area) b.isParticleFired = true;
    }
    if (spawned) {
        face(*spawned, hit.normal);
        destroy(*spawned, 5);
    }
}

template <class B>
void singleHit(B& b, const RaycastHit& hit) {
    HitReceiver* r = hit.collider->gameObject().template getComponent<HitReceiver>();
    if (!r) {
        if (!b.isHitedToWater) handleParticlesFor(b, hit, false);
        return;
    }
    Transform* t = hit.transform();
    SceneObject* spawned = nullptr;
    if (r->hitEffect && !b.isHitedToWater)
        spawned = &instantiate(*r->hitEffect, hit.point, t ? t->rotation() : Quaternion{});
    if (ActionCamera* cam = notifier(b))
        if (worthFollowing(b, hit.collider->tag(), r)) cam->targetHit(b.gameObject(), r, hit.point);
    moveBullet(b, hit.point);
    recordForm(*r, hit, static_cast<float>(b.Damage), hitVelocity(b));
    if (spawned) {
        face(*spawned, hit.normal);
        if (t) spawned->transform().setParent(t);
        destroy(*spawned, 5);
    }
    b.runningLength = Vector3::distance(b.pointShoot, b.transform().position());
}

// Casts back along the path travelled since the last step; returns whether anything was hit.
template <class B>
bool rayShoot(B& b, bool first) {
    const float travelled =
        first ? b.FirstRaylength : std::max(b.runningmMagnitude, lastStepLength(b));
    const float length = std::max(travelled, 2.0f);
    const Vector3 dir = flightDir(b);
    const auto hits = Physics::raycastAll(b.transform().position() - dir * length, dir, length);
    bool result = false;
    for (const RaycastHit& hit : hits) {
        Collider* c = hit.collider;
        if (!c) continue;
        const std::string tag = c->tag();
        if (tagPasses(b, tag) && tag != b.tag()) {
            if (hitListCheck(b, c)) {
                (first ? b.firsthited : b.hited) = true;
                if (Rigidbody* rb = hit.rigidbody())
                    rb->addForce(dir * static_cast<float>(b.HitForce));
                if constexpr (B::kKind == Kind::Single) {
                    singleHit(b, hit);
                } else {
                    // The blast goes off where the bullet struck, not where the step carried it
                    // past the target.
                    moveBullet(b, hit.point);
                    SceneObject* spawned = areaDamage(b, hit);
                    push(b);
                    defaultEffect(b, hit, spawned);
                }
                result = true;
            }
            if (b.DestroyWhenHit || static_cast<int>(b.hittedList.size()) >= b.HitCountMax ||
                isDestroyer(b, tag))
                b.destroyed = true;
        } else {
            if constexpr (B::kKind == Kind::Single) {
                ActionBullet::BulletHited(&c->gameObject(), tag);
            } else if (tag == "medicalKit") {
                // Collected; the bullet flies on.
                combat_hooks::medicalKitFound();
                destroy(c->gameObject());
            }
            handleParticlesFor(b, hit, true);
        }
    }
    if (b.destroyed) {
        if (ActionCamera* cam = b.actionPreset.get(); cam && cam->preset()) cam->bulletDestroyed();
        destroy(b.gameObject());
    }
    return result;
}

template <class B>
void launchLookAhead(B& b) {
    const Transform& t = b.transform();
    for (const RaycastHit& hit : Physics::raycastAll(t.position(), t.forward(), b.DetectorLength)) {
        Collider* c = hit.collider;
        if (!c || !tagPasses(b, c->tag()) || c->tag() == b.tag()) continue;
        b.detected = true;
        HitReceiver* r = c->gameObject().template getComponent<HitReceiver>();
        if (ActionCamera* cam = notifier(b); cam && r && worthFollowing(b, c->tag(), r))
            cam->firstDetected(b.gameObject(), r, hit.point);
    }
}

template <class B>
void runningLookAhead(B& b) {
    const Transform& t = b.transform();
    RaycastHit hit;
    if (!Physics::raycast(t.position(), t.forward(), hit, b.RunningRaylength)) return;
    Collider* c = hit.collider;
    if (!c || !tagPasses(b, c->tag()) || c->tag() == b.tag()) return;
    b.detected = true;
    HitReceiver* r = c->gameObject().template getComponent<HitReceiver>();
    if (ActionCamera* cam = notifier(b); cam && r && worthFollowing(b, c->tag(), r))
        cam->targetDetected(b.gameObject(), r, hit.point);
}

// Steps the ballistic path in about one-unit segments looking for a receiver.
template <class B>
void trajectoryPrediction(B& b) {
    const Vector3 g = Physics::gravity();
    const float speed = b.initialVelocity.magnitude();
    if (speed <= 0) return;
    const float step = 1 / speed;
    const int steps = static_cast<int>(b.DetectorLength);
    Vector3 p = b.initialPosition;
    Vector3 v = b.initialVelocity;
    for (int i = 0; i < steps; ++i) {
        const Vector3 next = p + v * step + g * (0.5f * step * step);
        v = v + g * step;
        // A segment is one unit only at the start: as the shot falls it speeds up, and a ray of
        // one unit would leave gaps between the segments that a thin target falls into.
        const float length = std::max(Vector3::distance(p, next), 1.0f);
        for (const RaycastHit& hit : Physics::raycastAll(p, (next - p).normalized(), length)) {
            Collider* c = hit.collider;
            if (!c) continue;
            HitReceiver* r = c->gameObject().template getComponent<HitReceiver>();
            if (!r) continue;
            b.detected = true;
            ActionCamera* cam = notifier(b);
            if (!cam) continue;
            if (worthFollowing(b, c->tag(), r)) cam->firstDetected(b.gameObject(), r, hit.point);
            return;
        }
        p = next;
    }
}

template <class B>
void onCreate(B& b) {
    Global::isBulletFired = true;
    const Transform& t = b.transform();
    b.initialVelocity = t.forward() * b.ForceShoot;
    b.initialPosition = b.pointShoot = b.latestPosition = t.position();
    if (Rigidbody* rb = b.template getComponent<Rigidbody>()) {
        rb->mass = 1;
        rb->drag = 0;
        rb->angularDrag = 0;
    }
    b.actionPreset = findObjectOfType<ActionCamera>();
    if (ActionCamera* cam = b.actionPreset.get(); cam && cam->preset())
        cam->bulletFired(b.gameObject());
    if (auto* r = b.template getComponent<MeshRenderer>()) r->setEnabled(true);
}

template <class B>
void onStart(B& b) {
    b.detected = b.hited = b.hitedaction = b.firsthited = b.destroyed = false;
    Rigidbody* rb = b.template getComponent<Rigidbody>();
    if (!rayShoot(b, true)) {
        if (rb && rb->useGravity)
            trajectoryPrediction(b);
        else
            launchLookAhead(b);
    }
    destroy(b.gameObject(), static_cast<float>(b.LifeTime));
    if constexpr (B::kKind != Kind::Area)
        if (rb) rb->setVelocity(b.initialVelocity);
}

template <class B>
void update(B& b) {
    const Vector3 p = b.transform().position();
    const float moved = Vector3::distance(b.latestPosition, p);
    b.runningmMagnitude = moved == 0 ? 0.2f : moved;
    b.latestPosition = p;
}

template <class B>
void fixedUpdate(B& b) {
    if constexpr (B::kKind != Kind::Area) {
        if (Rigidbody* rb = b.template getComponent<Rigidbody>()) {
            const Vector3 v = rb->velocity();
            if (v.sqrMagnitude() > 0) b.transform().setForward(v.normalized());
        }
    }
    rayShoot(b, false);
    if (!b.hited) runningLookAhead(b);
}

// Slow motion is global: any bullet's end puts time back to normal.
inline void onDestroy() {
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(kNormalStep * Time::timeScale());
    Global::isBulletFired = false;
}

}  // namespace bullet_flight
