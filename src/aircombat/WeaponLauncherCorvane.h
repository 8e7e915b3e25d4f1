/*
 * Holds a launcher's settings followed by its running state, all public so that the weapon
 * controller can set flags directly. The timers are stamps compared with Time::time(), not
 * countdowns, so they need no work per frame.
 */
#pragma once
// One weapon: clones its projectile with spread from its muzzle points, keeps ammunition and
// reloads, aims a ray along its barrel, locks on to tagged targets in front of it (seekers) and
// draws its crosshair and lock markers.
#include "aircombat/WeaponBaseCorvane.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>


class WeaponLauncherCorvane : public WeaponBaseCorvane {
public:
    // Rewritten every frame by a controller that lists this launcher, so a value set by hand does
    // not last there.
    bool OnActive = false;
    std::shared_ptr<Texture> Icon;
    // Used in turn, one per shot; when empty, shots start at the launcher itself.
    std::vector<Ref<Transform>> MissileOuter;
    Ref<SceneObject> Missile;
    float FireRate = 0.1f;
    // In hundredths of the forward vector's length, per axis.
    float Spread = 1;
    // Applies only when RigidbodyProjectile is set and the clone has a Rigidbody.
    float ForceShoot = 8000;
    // Clones per shot; the whole volley costs one Ammo.
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1;
    // Covers the lock markers only; the crosshair has its own switch.
    bool ShowHUD = true;
    int MaxAimRange = 10000;
    // Overwritten by the controller's value when the controller starts.
    bool ShowCrosshair = false;
    std::shared_ptr<Texture> CrosshairTexture;
    std::shared_ptr<Texture> TargetLockOnTexture;
    std::shared_ptr<Texture> TargetLockedTexture;
    float DistanceLock = 200;
    float TimeToLock = 2;
    // A cosine, not an angle: a higher value means a narrower cone.
    float AimDirection = 0.8f;
    bool Seeker = false;
    Ref<SceneObject> Shell;
    float ShellLifeTime = 4;
    // Indexed by currentOuter, which advances only when MissileOuter has entries, so casings do
    // not rotate through this list by themselves.
    std::vector<Ref<Transform>> ShellOuter;
    int ShellOutForce = 300;
    Ref<SceneObject> Muzzle;
    float MuzzleLifeTime = 2;
    std::vector<std::shared_ptr<AudioClip>> SoundGun;
    std::shared_ptr<AudioClip> SoundReloading;
    std::shared_ptr<AudioClip> SoundReloaded;
    // When the wait for a lock began; a new target is taken only once TimeToLock has passed since
    // then.
    float timetolockcount = 0;
    float nextFireTime = 0;
    // The seeker's current lock. It differs from the inherited Target only in case: Shoot copies
    // this one into the Target of each projectile, and the launcher's own Target is not used for
    // locking.
    Ref<SceneObject> target;
    // The spin still left from the last shot, while TorqueSpeedAxis keeps the full value.
    Vector3 torqueTemp;
    float reloadTimeTemp = 0;
    Ref<AudioSource> audio;
    bool Reloading = false;
    // Share of the reload still to go; meaningful only while Reloading is true, since it keeps its
    // last value afterwards.
    float ReloadingProcess = 0;
    Vector3 AimPoint;
    Ref<SceneObject> AimObject;
    Ref<Camera> CurrentCamera;
    Vector3 crosshairPos;
    int currentOuter = 0;

    // Base fields come first. Timers, lock and aim are described along with the settings, so a new
    // field of either sort needs a line here to be visited.
    template <class V>
    void describe(V& v) {
        WeaponBaseCorvane::describe(v);
        v("OnActive", OnActive);
        v("Icon", Icon);
        v("MissileOuter", MissileOuter);
        v("Missile", Missile);
        v("FireRate", FireRate);
        v("Spread", Spread);
        v("ForceShoot", ForceShoot);
        v("NumBullet", NumBullet);
        v("Ammo", Ammo);
        v("AmmoMax", AmmoMax);
        v("InfinityAmmo", InfinityAmmo);
        v("ReloadTime", ReloadTime);
        v("ShowHUD", ShowHUD);
        v("MaxAimRange", MaxAimRange);
        v("ShowCrosshair", ShowCrosshair);
        v("CrosshairTexture", CrosshairTexture);
        v("TargetLockOnTexture", TargetLockOnTexture);
        v("TargetLockedTexture", TargetLockedTexture);
        v("DistanceLock", DistanceLock);
        v("TimeToLock", TimeToLock);
        v("AimDirection", AimDirection);
        v("Seeker", Seeker);
        v("Shell", Shell);
        v("ShellLifeTime", ShellLifeTime);
        v("ShellOuter", ShellOuter);
        v("ShellOutForce", ShellOutForce);
        v("Muzzle", Muzzle);
        v("MuzzleLifeTime", MuzzleLifeTime);
        v("SoundGun", SoundGun);
        v("SoundReloading", SoundReloading);
        v("SoundReloaded", SoundReloaded);
        v("timetolockcount", timetolockcount);
        v("nextFireTime", nextFireTime);
        v("target", target);
        v("torqueTemp", torqueTemp);
        v("reloadTimeTemp", reloadTimeTemp);
        v("audio", audio);
        v("Reloading", Reloading);
        v("ReloadingProcess", ReloadingProcess);
        v("AimPoint", AimPoint);
        v("AimObject", AimObject);
        v("CurrentCamera", CurrentCamera);
        v("crosshairPos", crosshairPos);
        v("currentOuter", currentOuter);
    }

    void Shoot();
    void Unlock();
    void DrawTargetLockon(SceneObject& object, bool locked);
    void DrawCrosshair();

protected:
    void onStart() override;
    void fixedUpdate() override;
    void update() override;
    void onGui() override;

private:
    // Cosine between the barrel and the direction to the object.
    float cosineTo(const SceneObject& object) const;
    float distanceTo(const SceneObject& object) const;
};
