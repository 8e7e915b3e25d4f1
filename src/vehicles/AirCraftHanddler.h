/*
 * Keeps the guns' settings and their running state side by side, and describe() exposes both by
 * name. The firing methods share these fields and pass only the spread picks and a position
 * between them. nextFire and tempReloadTime are moments on the game clock, while fireRate,
 * reloadTime and flameTime are durations in seconds.
 */
#pragma once
// An enemy aircraft's guns: pairs of bullets from two muzzles at the player, with a magazine
// and reload; once its health is gone it leaves its route and falls.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <string>

class AudioSource;
class BoxCollider;
class Rigidbody;
class Status;
class WalkHandle;

class AirCraftHanddler : public Behaviour {
public:
    // An assigned target is kept; when this is empty, the object tagged "Player" is looked up.
    Ref<Transform> player;
    std::string playerTag = "Player";
    Ref<SceneObject> flame;
    float flameTime = 0.1f;
    // Template for the bullets of both muzzles; BulletFire() writes this aircraft's status into it
    // before each pair.
    Ref<Transform> bullet;
    Ref<Transform> bulletPosition1;
    Ref<Transform> bulletPosition2;
    float nextFire = 0;
    float bulletSpeed = 100;
    float stopFiringForSomeTime = 0;
    int countBullets = 0;
    // Time between volleys, so a larger value fires more slowly: 0.2 allows at most about five a
    // second.
    float fireRate = 0.2f;
    float reloadTime = 2;
    // Set to the current time plus reloadTime when a reload begins: one started at 10 s with the
    // default 2 ends just after 12 s.
    float tempReloadTime = 2;
    bool isReloading = false;
    int totalBulletsFireInSingleShoot = 1;  // pairs
    int currentBulletsInMagazine = 30;      // a pair takes one
    int maximumBulletsInMagazine = 30;
    int totalBullets = 900000;
    // Required: without it update() neither fires nor starts the fall.
    Ref<Status> status;
    Ref<WalkHandle> walkHandle;
    // This and the next two are overwritten in onStart() with the components on this object,
    // whatever the scene assigned.
    Ref<BoxCollider> boxCollider;
    Ref<Rigidbody> rigidbody;
    Ref<AudioSource> audioSource;
    // The spread table's offsets; not a scene value.
    static constexpr int bulletDistortionRangeMin = 4;
    static constexpr int bulletDistortionRangeMax = 8;

    template <class V>
    void describe(V& v) {
        v("player", player);
        v("playerTag", playerTag);
        v("flame", flame);
        v("flameTime", flameTime);
        v("bullet", bullet);
        v("bulletPosition1", bulletPosition1);
        v("bulletPosition2", bulletPosition2);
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
        v("walkHandle", walkHandle);
        v("boxCollider", boxCollider);
        v("rigidbody", rigidbody);
        v("audioSource", audioSource);
    }

    void BulletFire();
    void fire(int bulletDistortion, int bulletDistortionPosition, Vector3 bulletPos);
    void ReloadGun();
    void Spark(Vector3 flamePos);

protected:
    void onStart() override;
    void update() override;
};
