/*
 * Each Shoot passes the gates for reload, fire rate and projectile, takes one round from Ammo and
 * spawns NumBullet projectiles at the muzzle. An empty magazine leads to StartReload, whose
 * delayed call to Reloaded refills it and opens the gate again.
 */
#include "legacy/GunLauncher.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

void GunLauncher::Shoot() {
    if (reloading_ || Time::time() < nextShot_ || !Projectile) return;
    if (Ammo <= 0) {
        StartReload();
        return;
    }
    nextShot_ = Time::time() + FireRate;
    // One round goes per shot, however many projectiles the loop spawns: with NumBullet 8, Ammo
    // falls from 30 to 29.
    Ammo -= 1;
    shots_ += 1;
    const Transform& muzzle = MuzzlePoint ? *MuzzlePoint : transform();
    for (int i = 0; i < NumBullet; ++i) {
        const Quaternion aim =
            muzzle.rotation() *
            Quaternion::euler(Random::range(-Spread, Spread), Random::range(-Spread, Spread), 0);
        SceneObject& round = scene().instantiate(*Projectile, muzzle.position(), aim);
        if (auto* body = round.getComponent<Rigidbody>())
            body->setVelocity(aim * Vector3::forward() * MuzzleSpeed);
    }
    if (SoundShot) AudioSource::playClipAtPoint(SoundShot, muzzle.position(), 0.8f);
    if (Ammo <= 0) StartReload();
}

void GunLauncher::StartReload() {
    // Set before the delayed call, so that Shoot returns early until Reloaded clears it and no
    // second reload is queued.
    reloading_ = true;
    if (SoundReload) AudioSource::playClipAtPoint(SoundReload, transform().position());
    invoke(&GunLauncher::Reloaded, ReloadTime);
}

void GunLauncher::Reloaded() {
    Ammo = AmmoMax;
    reloading_ = false;
}

REGISTER_COMPONENT(GunLauncher);
REGISTER_MESSAGE(GunLauncher, Shoot);
