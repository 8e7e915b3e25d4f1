/*
 * Runs an enemy aircraft's attack and its fall. Each frame update() checks the mission state and
 * the Status: with health left it calls BulletFire(), without it hands the body over to physics.
 * BulletFire() holds each volley behind two deadlines, the next shot and the end of a reload, and
 * has fire() launch a bullet from each muzzle. The fall and the gun sound rely on components that
 * onStart() looks up.
 */
#include "vehicles/AirCraftHanddler.h"

#include "combat/EnemyBulletCollision.h"
#include "combat/Magazine.h"
#include "combat/Status.h"
#include "enemies/WalkHandle.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

namespace {

Transform* findPlayer() {
    SceneObject* p = SceneObject::findWithTag("Player");
    return p ? &p->transform() : nullptr;
}

}  // namespace

void AirCraftHanddler::onStart() {
    rigidbody = getComponent<Rigidbody>();
    boxCollider = getComponent<BoxCollider>();
    audioSource = getComponent<AudioSource>();
    if (!player) player = findPlayer();
}

void AirCraftHanddler::update() {
    if (Global::isSuccess || Global::isGameOver || Global::isPause) return;
    Status* health = status.get();
    if (!health) return;

    if (health->hp > 0) {
        if (health->isHited) return;  // a hit only holds fire
        // Looked up again while the reference is empty, since the player may be spawned after this
        // component starts.
        if (!player) player = findPlayer();
        BulletFire();
        return;
    }

    if (WalkHandle* walker = walkHandle.get()) destroy(*walker);
    if (Rigidbody* body = rigidbody.get()) body->useGravity = true;
    if (BoxCollider* box = boxCollider.get()) box->setEnabled(true);
}

void AirCraftHanddler::BulletFire() {
    const float now = Time::time();
    // This comes before the empty-magazine test, and a running reload returns on the next line, so
    // a reload is not restarted while its wait lasts.
    if (isReloading && tempReloadTime < now) isReloading = false;
    if (!(now > nextFire) || isReloading) return;
    if (currentBulletsInMagazine < 1) {
        ReloadGun();
        return;
    }
    if (AudioSource* guns = audioSource.get(); guns && !guns->isPlaying()) guns->play();

    // Drawn once per volley, so both bullets of a pair get the same spread arguments.
    const int a = Random::range(0, 6);
    const int b = Random::range(0, 2);
    for (int i = 0; i < totalBulletsFireInSingleShoot; ++i) {
        // The status is set on the template and not on the copies, so this has to precede the
        // fire() calls that instantiate from it.
        if (Transform* t = bullet.get()) {
            if (auto* contact = t->gameObject().getComponent<EnemyBulletCollision>())
                contact->status = status;
        }
        if (Transform* muzzle = bulletPosition1.get()) fire(a, b, muzzle->position());
        if (Transform* muzzle = bulletPosition2.get()) fire(a, b, muzzle->position());
        // With several pairs per volley the count can pass zero: 1 left and 2 pairs ends at -1,
        // which the test for less than 1 still catches.
        currentBulletsInMagazine -= 1;
    }

    nextFire = now + fireRate;
    if (++countBullets >= 15) countBullets = 0;
}

void AirCraftHanddler::fire(int bulletDistortion, int bulletDistortionPosition, Vector3 bulletPos) {
    Transform* shot = bullet.get();
    Transform* target = player.get();
    if (!shot || !target) return;
    SceneObject& clone = instantiate(shot->gameObject(), bulletPos, target->rotation());
    const Vector3 velocity = (target->position() - bulletPos).normalized() * bulletSpeed +
                             spread(bulletDistortion, bulletDistortionPosition,
                                    bulletDistortionRangeMin, bulletDistortionRangeMax);
    Spark(bulletPos);
    if (auto* body = clone.getComponent<Rigidbody>()) body->setVelocity(velocity);
    destroy(clone, 2.5f);
}

void AirCraftHanddler::Spark(Vector3 flamePos) {
    SceneObject* effect = flame.get();
    if (!effect) return;
    SceneObject& clone = instantiate(*effect, flamePos, Quaternion::identity());
    clone.transform().setParent(&transform(), true);  // rides along with the aircraft
    destroy(clone, flameTime);
}

void AirCraftHanddler::ReloadGun() {
    isReloading = true;
    // With no reserve no new deadline is set: BulletFire() soon clears the flag, finds the
    // magazine empty and comes back here, so the guns stay silent.
    if (totalBullets < 1) return;
    tempReloadTime = Time::time() + reloadTime;
    // The refill is made at the start of the wait; isReloading is what holds fire until
    // tempReloadTime.
    refillMagazine(currentBulletsInMagazine, totalBullets, maximumBulletsInMagazine);
}

REGISTER_COMPONENT(AirCraftHanddler);
