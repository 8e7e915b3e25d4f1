#pragma once
// The launcher on each of the training guns: fires its projectile from the muzzle with a spread,
// no faster than its fire rate, from a magazine that reloads by itself when empty.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>

class GunLauncher : public Behaviour {
public:
    Ref<SceneObject> Projectile;
    Ref<Transform> MuzzlePoint;
    float FireRate = 0.15f;  // seconds between shots
    int NumBullet = 1;       // projectiles per shot (a shotgun fires several)
    float Spread = 0;        // degrees off the aim, at most
    float MuzzleSpeed = 60;  // starting speed of each projectile
    int AmmoMax = 30;
    int Ammo = 30;
    float ReloadTime = 1.5f;
    std::shared_ptr<AudioClip> SoundShot;
    std::shared_ptr<AudioClip> SoundReload;
    std::string GunName = "Gun";

    template <class V>
    void describe(V& v) {
        v("Projectile", Projectile);
        v("MuzzlePoint", MuzzlePoint);
        v("FireRate", FireRate);
        v("NumBullet", NumBullet);
        v("Spread", Spread);
        v("MuzzleSpeed", MuzzleSpeed);
        v("AmmoMax", AmmoMax);
        v("Ammo", Ammo);
        v("ReloadTime", ReloadTime);
        v("SoundShot", SoundShot);
        v("SoundReload", SoundReload);
        v("GunName", GunName);
    }

    void Shoot();
    bool isReloading() const { return reloading_; }
    int shotsFired() const { return shots_; }

private:
    void StartReload();
    void Reloaded();

    float nextShot_ = 0;
    bool reloading_ = false;
    int shots_ = 0;
};
