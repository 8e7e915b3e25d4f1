#include "combat/EnemyBulletCollision.h"

#include "combat/ActionBullet.h"
#include "combat/CombatHooks.h"
#include "combat/Status.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "state/Global.h"

namespace {

void spawnEffect(SceneObject& effect, Vector3 point, Quaternion rotation) {
    destroy(instantiate(effect, point, rotation), 3);
}

// Rounds of one shot leave the muzzle overlapping; they must not spend each other.
bool isEnemyRound(const SceneObject& o) {
    return o.getComponentInParent<EnemyBulletCollision>() != nullptr;
}

// The round's own size: a ray along its path would slip past a capsule it grazes.
constexpr float kRoundRadius = 0.12f;

}  // namespace

void EnemyBulletCollision::BulletCollision(SceneObject& gameObj) {
    // One round, one contact: the trigger and the ray never both count.
    if (gameObject().destroyPending()) return;
    if (!Global::isSuccess && !Global::isPause && Global::isGameStarted) {
        if (gameObj.tag() != playerTag) {
            HandleParticles(gameObj.tag(), transform().position(), gameObj.transform().rotation(),
                            true);
        } else if (Global::playerHealth > 0) {
            // A dead shooter's rounds still in the air do no harm; they fly out their time.
            if (Status* shooter = status.get(); shooter && shooter->hp <= 0) return;
            Global::playerHealth -= Global::playerHealthDecRatio;
            combat_hooks::playerHited();
        }
    }
    destroy(gameObject());
}

void EnemyBulletCollision::HandleParticles(const std::string& tag, Vector3 point,
                                           Quaternion rotation, bool ignored) {
    for (const HitedParticle& entry : HitedParticles) {
        if (entry.tag != tag) continue;
        if (SceneObject* effect = bullet_flight::pick(entry.objects)) {
            if (tag == "water") isHitedToWater = true;
            spawnEffect(*effect, point, rotation);
            return;
        }
        break;  // only the first entry of a tag counts
    }
    if (ignored || DefaultParticles.empty()) return;
    bullet_flight::capEffects();
    if (SceneObject* effect = bullet_flight::pick(DefaultParticles))
        spawnEffect(*effect, point, rotation);
}

void EnemyBulletCollision::onStart() {
    lastPosition_ = transform().position();
}

void EnemyBulletCollision::fixedUpdate() {
    // Runs before the step that moves the round: the ray covers the step that just ran, whose
    // contacts at the end point have already come in.
    const Vector3 now = transform().position();
    const Vector3 from = lastPosition_;
    lastPosition_ = now;
    const Vector3 path = now - from;
    const float length = path.magnitude();
    if (gameObject().destroyPending() || length < 1e-4f) return;
    const Vector3 dir = path / length;
    RaycastHit hit;
    SceneObject* other = nullptr;
    float nearest = length;
    if (Physics::raycast(from, dir, hit, length, Layers::kDefaultRaycastMask,
                         QueryTriggers::Ignore)) {
        other = hit.gameObject();
        nearest = hit.distance;
        if (other && isEnemyRound(*other)) other = nullptr;
    }
    // The player is met by the round's whole sphere, as a trigger of its size would meet it.
    if (!playerLooked_) {
        playerLooked_ = true;
        if (SceneObject* p = SceneObject::findWithTag(playerTag))
            player_ = p->getComponent<Collider>();
    }
    if (Collider* target = player_.get(); target && target->enabled() &&
                                          target->gameObject().activeInHierarchy()) {
        RaycastHit touch;
        if (target->sphereCast(from, dir, kRoundRadius, touch, length) && touch.distance <= nearest)
            other = &target->gameObject();
    }
    if (other) BulletCollision(*other);
}

void EnemyBulletCollision::onTriggerEnter(Collider& other) {
    if (!isEnemyRound(other.gameObject())) BulletCollision(other.gameObject());
}

void EnemyBulletCollision::onCollisionEnter(const Collision& collision) {
    if (!isEnemyRound(collision.gameObject())) BulletCollision(collision.gameObject());
}

REGISTER_COMPONENT(EnemyBulletCollision);
