#include "enemies/EnemyAIController.h"

#include "combat/AimPoint.h"
#include "combat/EnemyBulletCollision.h"
#include "combat/Magazine.h"
#include "combat/Status.h"
#include "enemies/PatrolBehavior.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

namespace {
constexpr int kShotsPerBurst = 15;
constexpr float kPauseAfterBurst = 1;
constexpr float kTurnRate = 29;
constexpr float kBulletLifetime = 2.5f;
// Long enough to be drawn in exactly one frame.
constexpr float kFlashLifetime = 0.00008f;

// A shot, pause end or reload end due at a frame happens in that frame. Game time summed from
// 0.02 s steps lands a hair either side of the due time, which otherwise made the 0.2 s rhythm
// jitter between one frame and the next.
constexpr float kDueSlack = 1e-4f;
constexpr int kRestingFramesBeforeHold = 10;
bool reached(float moment) {
    return Time::time() + kDueSlack >= moment;
}
}  // namespace

void EnemyAIController::onCreate() {
    animation = getComponent<Animation>();
    rigidbody = getComponent<Rigidbody>();
    audioSource = getComponent<AudioSource>();
    if (!player) findPlayer();
    stopFiringForSomeTime = Time::time() + 1;
    PlayIdleAnimation();
    if (!fireClips.empty() && audioSource) {
        audioSource->setClip(fireClips[Random::range(0, static_cast<int>(fireClips.size()))]);
    }
}

void EnemyAIController::findPlayer() {
    if (SceneObject* found = SceneObject::findWithTag("Player")) player = &found->transform();
}

void EnemyAIController::holdStill(bool standing, bool alive) {
    Rigidbody* body = rigidbody.get();
    if (!body) return;
    if (heldStill_ && (!standing || !alive)) {
        body->isKinematic = false;
        heldStill_ = false;
        restingFrames_ = 0;
        return;
    }
    if (heldStill_ || !standing || !alive || body->isKinematic) return;
    // Only once it has come to rest on what it stands on, so it never hangs in the air.
    restingFrames_ = body->velocity().sqrMagnitude() < 0.01f ? restingFrames_ + 1 : 0;
    if (restingFrames_ < kRestingFramesBeforeHold) return;
    body->isKinematic = true;
    heldStill_ = true;
}

void EnemyAIController::update() {
    const bool patrolling = patrolBehavior && patrolBehavior->enabled();
    {
        const Status* s = status.get();
        holdStill(!patrolling, !s || s->hp >= 1);
    }
    if (Status* s = status.get(); s && (s->isHited || s->hp < 1)) return;
    if (!player) findPlayer();

    if (!patrolling && !Global::isPause && !Global::isSuccess && !Global::isGameOver) {
        Attack();
        return;
    }
    // The first shot after a patrol or a pause comes a second later at the earliest.
    stopFiringForSomeTime = Time::time() + 1;
}

void EnemyAIController::Attack() {
    if (reached(stopFiringForSomeTime)) {
        BulletFire();
    } else if (!isReloading && playerStatus != PLAYER_STATUS::IDLE) {
        playerStatus = PLAYER_STATUS::IDLE;
        PlayIdleAnimation();
    }
    RotateTowardsPlayer();
}

void EnemyAIController::RotateTowardsPlayer() {
    if (!player) return;
    Transform& t = transform();
    const Quaternion desired = Quaternion::lookRotation(player->position() - t.position());
    const Quaternion turned =
        Quaternion::slerp(t.rotation(), desired, Time::deltaTime() * kTurnRate);
    t.setEulerAngles({0, turned.eulerAngles().y, 0});
    extraRotateTime = Time::time() + 0.1f;
}

void EnemyAIController::BulletFire() {
    const float now = Time::time();
    if (isReloading && reached(tempReloadTime)) isReloading = false;
    if (!reached(nextFire) || isReloading) return;
    if (currentBulletsInMagazine < 1) {
        ReloadGun();
        return;
    }
    if (!bullet || !bulletPosition || !player) return;

    if (audioSource && !audioSource->isPlaying()) audioSource->play();
    if (playerStatus != PLAYER_STATUS::ATTACK) {
        playerStatus = PLAYER_STATUS::ATTACK;
        playRandom(attackAnim);
    }

    // One pattern per shot; the offsets are drawn afresh for every bullet.
    const int a = Random::range(0, 6);
    const int b = Random::range(0, 2);

    SceneObject& bulletTemplate = bullet->gameObject();
    for (int i = 0; i < totalBulletsFireInSingleShoot; ++i) {
        // Every clone is stamped with its shooter, so a dead soldier's rounds do no harm.
        if (auto* collision = bulletTemplate.getComponent<EnemyBulletCollision>())
            collision->status = status;
        const Vector3 muzzle = bulletPosition->position();
        SceneObject& clone = instantiate(bulletTemplate, muzzle, player->rotation());

        const Vector3 v = (bodyAimPoint(*player) - muzzle).normalized() * bulletSpeed +
                          spread(a, b, bulletDistortionRangeMin, bulletDistortionRangeMax);

        Spark();
        if (auto* body = clone.getComponent<Rigidbody>()) body->setVelocity(v);
        destroy(clone, kBulletLifetime);
        currentBulletsInMagazine -= 1;
    }

    if (!openedFire_) {
        openedFire_ = true;
        Log::info("{} opens fire", gameObject().name());
    }
    nextFire = now + fireRate;
    if (++countBullets >= kShotsPerBurst) {
        countBullets = 0;
        stopFiringForSomeTime = now + kPauseAfterBurst;
    }
}

void EnemyAIController::Spark() {
    if (!flame || !flamePos) return;
    destroy(instantiate(*flame, flamePos->position(), Quaternion::identity()), kFlashLifetime);
}

void EnemyAIController::ReloadGun() {
    isReloading = true;
    // Out of reserve rounds: the reload never completes and the soldier stays silent.
    if (totalBullets < 1) return;
    if (playerStatus != PLAYER_STATUS::RELOAD) {
        playerStatus = PLAYER_STATUS::RELOAD;
        playRandom(reloadAnim);
    }
    tempReloadTime = Time::time() + reloadTime;
    refillMagazine(currentBulletsInMagazine, totalBullets, maximumBulletsInMagazine);
}

void EnemyAIController::PlayIdleAnimation() {
    playRandom(idleAnim);
}

void EnemyAIController::playRandom(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    if (clips.empty() || !animation) return;
    const auto& picked = clips[Random::range(0, static_cast<int>(clips.size()))];
    if (picked) animation->play(picked->name, PlayMode::StopAll);
}

void EnemyAIController::WaitTo1stShoot() {
    stopFiringForSomeTime = Time::time() + 1;
}

void EnemyAIController::ChangePosition() {
    Status* s = status.get();
    if (!s || s->isHited || s->hp < 1) return;
    if (!patrolBehavior || patrolBehavior->enabled() || positionPoints.empty()) return;
    const auto& route = positionPoints[Random::range(0, static_cast<int>(positionPoints.size()))];
    patrolBehavior->walkPoints = route.points;
    patrolBehavior->setEnabled(true);
}

void EnemyAIController::onDestroy() {
    if (OnDestroyed.subscriberCount() > 0) OnDestroyed.raise(id);
}

REGISTER_COMPONENT(EnemyAIController);
REGISTER_MESSAGE(EnemyAIController, ChangePosition);
