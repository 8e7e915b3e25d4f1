#pragma once
// An enemy soldier's gun: once it is not walking a patrol it turns toward the player and fires
// bursts with a fixed rhythm, magazine and reload, each bullet thrown off by a random spread.
// Its removal is announced so that whoever spawned it can send a replacement.
#include "enemies/PositionPoints.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Animation;
class AudioSource;
class PatrolBehavior;
class Rigidbody;
class Status;

class EnemyAIController : public Behaviour {
public:
    // The controller itself sets IDLE, ATTACK and RELOAD. It compares before it sets, so a clip
    // starts on a change of state and not again with each shot.
    enum class PLAYER_STATUS : std::int32_t {
        IDLE = 0,
        ACTIVE = 1,
        RUN = 2,
        ATTACK = 3,
        RELOAD = 4,
        PAUSE = 5,
        COLLIDER_IN_FRONT = 6
    };
    // Handed the destroyed soldier's id.
    using DestroyAction = Event<std::string>;

    PLAYER_STATUS playerStatus = PLAYER_STATUS::IDLE;
    std::string id;
    // Shared by all soldiers; the id passed along tells which one is gone.
    static inline DestroyAction OnDestroyed;
    std::vector<std::shared_ptr<AnimationClip>> idleAnim;
    std::vector<std::shared_ptr<AnimationClip>> attackAnim;
    std::vector<std::shared_ptr<AnimationClip>> reloadAnim;
    std::vector<std::shared_ptr<AudioClip>> fireClips;
    // Template for the rounds. BulletFire writes the shooter's status into it right before
    // cloning, so soldiers may share one template.
    Ref<Transform> bullet;
    Ref<Transform> bulletPosition;
    Ref<Transform> flamePos;
    Ref<SceneObject> flame;
    Ref<Transform> player;
    std::string playerTag = "Player";
    Ref<Transform> seePlayerFrom;
    // Earliest time of the next shot: one fired at 10.0 with fireRate 0.2 sets 10.2.
    float nextFire = 0;
    float bulletSpeed = 100;
    float stopFiringForSomeTime = 0;
    // Counts shots, not rounds, and a reload does not reset it. Fifteen shots at 0.2 seconds span
    // 2.8 seconds before the one-second pause.
    int countBullets = 0;
    float fireRate = 0.2f;
    float reloadTime = 2;
    float tempReloadTime = 2;
    // The magazine is refilled when the reload begins, so this flag, not the round count, holds
    // fire until tempReloadTime.
    bool isReloading = false;
    int totalBulletsFireInSingleShoot = 1;
    int currentBulletsInMagazine = 30;
    int maximumBulletsInMagazine = 30;
    int totalBullets = 900000;
    Ref<Status> status;
    // Left empty, the soldier counts as not patrolling and is free to shoot.
    Ref<PatrolBehavior> patrolBehavior;
    std::vector<PositionPoints> positionPoints;
    Ref<Rigidbody> rigidbody;
    Ref<Animation> animation;
    Ref<AudioSource> audioSource;
    float extraRotateTime = 0;
    // The spread's bounds are part of the gun's feel, not per-soldier tuning.
    int bulletDistortionRangeMin = 4;
    int bulletDistortionRangeMax = 8;

    template <class V>
    void describe(V& v) {
        v("playerStatus", playerStatus);
        v("id", id);
        v("idleAnim", idleAnim);
        v("attackAnim", attackAnim);
        v("reloadAnim", reloadAnim);
        v("fireClips", fireClips);
        v("bullet", bullet);
        v("bulletPosition", bulletPosition);
        v("flamePos", flamePos);
        v("flame", flame);
        v("player", player);
        v("playerTag", playerTag);
        v("seePlayerFrom", seePlayerFrom);
        v("nextFire", nextFire);
        v("bulletSpeed", bulletSpeed);
        v("stopFiringForSomeTime", stopFiringForSomeTime);
        v("countBullets", countBullets);
        v("fireRate", fireRate);
        v("reloadTime", reloadTime);
        v("tempReloadTime", tempReloadTime);
        v("isReloading", isReloading);
        v("totalBulletsFireInSingleShoot", totalBulletsFireInSingleShoot);
        v("currentBulletsInMagazine", currentBulletsInMagazine);
        v("maximumBulletsInMagazine", maximumBulletsInMagazine);
        v("totalBullets", totalBullets);
        v("status", status);
        v("patrolBehavior", patrolBehavior);
        v("positionPoints", positionPoints);
        v("rigidbody", rigidbody);
        v("animation", animation);
        v("audioSource", audioSource);
        v("extraRotateTime", extraRotateTime);
        v("bulletDistortionRangeMin", bulletDistortionRangeMin);
        v("bulletDistortionRangeMax", bulletDistortionRangeMax);
    }

    void Attack();
    // Turns about the vertical axis alone. At a 0.02 second frame the factor is 29 * 0.02 = 0.58,
    // so a level 90 degree error shrinks to about 38 degrees in one frame.
    void RotateTowardsPlayer();
    void BulletFire();
    void Spark();
    void ReloadGun();
    void PlayIdleAnimation();
    void WaitTo1stShoot();
    // Ignored while the soldier is hit, dead or already patrolling, or has no routes to draw from.
    void ChangePosition();

protected:
    void onCreate() override;
    void update() override;
    void onDestroy() override;

private:
    void playRandom(const std::vector<std::shared_ptr<AnimationClip>>& clips);
    bool openedFire_ = false;  // for the one log line of a soldier's first shot
    void findPlayer();
    // A living soldier standing at its post is kinematic: the turn toward the player written
    // each frame would otherwise keep its body awake against the ground. It falls as a body
    // again when it dies or walks.
    void holdStill(bool standing, bool alive);
    bool heldStill_ = false;
    int restingFrames_ = 0;
};
TORMEVIK_ENUM_NAMES(EnemyAIController::PLAYER_STATUS, IDLE, ACTIVE, RUN, ATTACK, RELOAD, PAUSE,
                    COLLIDER_IN_FRONT)
