/*
 * Holds the helicopter's tuning values together with its running state, and describe hands both to
 * a visitor by name. The running values are rewritten during play by update and the methods it
 * calls, so changing them from outside alters the current behaviour, not just the set-up.
 */
#pragma once
// An enemy helicopter: spins its rotors, rocks its nose, flies toward the player until it sees
// him, opens fire two seconds later with a soldier's magazine and spread, and once its health is
// gone loses lift, falls and blows up on the ground.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>

class Status;

class HeliController : public Behaviour {
public:
    Ref<Transform> bullet;
    Ref<Transform> bulletPosition;
    Ref<SceneObject> flame;
    Ref<SceneObject> explosion;
    // When empty, looked up by targetTag at the start and again during play.
    Ref<Transform> target;
    std::string targetTag = "Player";
    float moveSpeed = 5;
    // Serves both as the sight range and as the distance at which Move changes its heading.
    float attackDistance = 100;
    float damping = 2;
    std::string terrainTag = "scene";
    float hitedDistanceFromGround = 0.4f;
    // Source of hp and isHited; update does nothing without it.
    Ref<Status> status;
    Ref<SceneObject> topfan;
    Ref<SceneObject> backFan;
    float wingsSpeed = 1000;
    // Layers the sight line is tested against.
    std::uint32_t checkPlayerMask = 0;
    // Full cone in degrees; half is allowed to each side, so 180 accepts a target up to 90 degrees
    // off the nose.
    float sightFOV = 180;
    Vector3 eyePosition{0, 1.5f, 0};
    float bulletSpeed = 100;
    int totalBulletsFireInSingleShoot = 1;
    int currentBulletsInMagazine = 30;
    int maximumBulletsInMagazine = 30;
    int totalBullets = 900000;
    // Seconds between shots: at 0.2 a magazine of 30 single rounds lasts about six seconds,
    // followed by the reload.
    float fireRate = 0.2f;
    float reloadTime = 2;
    // A moment on the Time::time() clock, not a duration; ReloadGun sets it to now plus
    // reloadTime.
    float tempReloadTime = 2;
    bool isReloading = false;
    // Also a moment on that clock; Fire does nothing until it has passed.
    float nextFire = 0;
    float stopFiringForSomeTime = 0;
    int countBullets = 0;
    // Shared constants passed to spread; unlike the other fields, they are not offered by
    // describe.
    static constexpr int bulletDistortionRangeMin = 4;
    static constexpr int bulletDistortionRangeMax = 8;
    bool DebugMode = true;
    // Last moment the target was out of sight, as seen by update.
    float statusShiftTime = 0;
    // True while anglex rises; it flips past 20 degrees and again at 0.
    bool isxAngleAchived = true;
    float anglex = 0;
    // This and the fields below, up to sightPosition, are results of the latest sight test,
    // overwritten by each call that has a target.
    float sqrSightDistance = 0;
    Vector3 targetDifference;
    float targetSqrMagnitude = 0;
    float angle = 0;
    Vector3 sightPosition;

    // The strings are the names the visitor sees, so renaming one changes the key even if the
    // field stays.
    template <class V>
    void describe(V& v) {
        v("bullet", bullet);
        v("bulletPosition", bulletPosition);
        v("flame", flame);
        v("explosion", explosion);
        v("target", target);
        v("targetTag", targetTag);
        v("moveSpeed", moveSpeed);
        v("attackDistance", attackDistance);
        v("damping", damping);
        v("terrainTag", terrainTag);
        v("hitedDistanceFromGround", hitedDistanceFromGround);
        v("status", status);
        v("topfan", topfan);
        v("backFan", backFan);
        v("wingsSpeed", wingsSpeed);
        v("checkPlayerMask", checkPlayerMask);
        v("sightFOV", sightFOV);
        v("eyePosition", eyePosition);
        v("bulletSpeed", bulletSpeed);
        v("totalBulletsFireInSingleShoot", totalBulletsFireInSingleShoot);
        v("currentBulletsInMagazine", currentBulletsInMagazine);
        v("maximumBulletsInMagazine", maximumBulletsInMagazine);
        v("totalBullets", totalBullets);
        v("fireRate", fireRate);
        v("reloadTime", reloadTime);
        v("tempReloadTime", tempReloadTime);
        v("isReloading", isReloading);
        v("nextFire", nextFire);
        v("stopFiringForSomeTime", stopFiringForSomeTime);
        v("countBullets", countBullets);
        v("DebugMode", DebugMode);
        v("statusShiftTime", statusShiftTime);
        v("isxAngleAchived", isxAngleAchived);
        v("anglex", anglex);
        v("sqrSightDistance", sqrSightDistance);
        v("targetDifference", targetDifference);
        v("targetSqrMagnitude", targetSqrMagnitude);
        v("angle", angle);
        v("sightPosition", sightPosition);
    }

    // Not const, since it stores its measurements in the fields above.
    bool IsTargetWithinSight();
    void RotateHeliUpAndDown();
    void Move();
    void Fire();
    void Spark();
    void ReloadGun();
    void RotateWings(float _wingsSpeed);
    bool IsOnGrounded();

protected:
    void onStart() override;
    void update() override;
};
