/*
 * Runs the helicopter as a per-frame decision: fall and explode when out of health, otherwise
 * animate, then either approach the target or shoot at it. The sight test makes that last choice,
 * and the time it last failed delays the first shot. Firing, reloading and the magazine share
 * timestamps compared with Time::time(), so no step waits or blocks. A missing status stops
 * everything.
 */
#include "vehicles/HeliController.h"

#include "combat/AimPoint.h"
#include "combat/EnemyBulletCollision.h"
#include "combat/Magazine.h"
#include "combat/Status.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

void HeliController::onStart() {
    DebugMode = Global::IS_DEBUG_MODE;
    if (!target) {
        if (SceneObject* t = SceneObject::findWithTag(targetTag)) target = &t->transform();
    }
}

void HeliController::update() {
    Status* health = status.get();
    if (!health) return;

    // Death comes before the pause and start checks, so a falling wreck is still followed to the
    // ground. The rotors slow to a fifth: 1000 becomes 200 degrees per second.
    if (health->hp <= 0) {
        RotateWings(wingsSpeed / 5);
        if (auto* body = getComponent<Rigidbody>()) body->useGravity = true;
        if (IsOnGrounded()) {
            const Vector3 at = transform().position();
            Log::info("{} blew up on the ground at ({:.1f}, {:.1f}, {:.1f})", name(), at.x, at.y,
                      at.z);
            if (SceneObject* blast = explosion.get())
                instantiate(*blast, transform().position(), Quaternion::identity());
            destroy(gameObject());
        }
        return;
    }

    if (Global::isPause || !Global::isGameStarted) return;
    RotateWings(wingsSpeed);
    RotateHeliUpAndDown();
    // From here on only movement and attack are held back; the rotors and the rocking above have
    // already run this frame.
    if (health->isHited) return;
    if (Global::isSuccess || Global::isGameOver || Global::playerHealth <= 0) return;
    // The player can be replaced mid-mission (set down from his helicopter).
    if (!target) {
        if (SceneObject* t = SceneObject::findWithTag(targetTag)) target = &t->transform();
        if (!target) return;
    }

    if (!IsTargetWithinSight()) {
        // Restarted on every frame without sight, so firing needs more than two seconds of
        // unbroken sight.
        statusShiftTime = Time::time();
        Move();
    } else if (Time::time() > statusShiftTime + 2) {
        Fire();
    }
}

void HeliController::RotateWings(float _wingsSpeed) {
    const float step = Time::deltaTime() * _wingsSpeed;
    if (SceneObject* top = topfan.get()) top->transform().rotate(Vector3::up(), step);
    if (SceneObject* back = backFan.get()) back->transform().rotate(Vector3::right(), step);
}

// Nose angle swings between 0 and just over 20 degrees at 5 degrees per second, about four seconds
// each way. Only x is written; yaw and roll are read back and kept, so the turning done in Move
// survives.
void HeliController::RotateHeliUpAndDown() {
    const float step = Time::deltaTime() * 5;
    if (isxAngleAchived) {
        anglex += step;
        if (anglex > 20 && anglex < 30) isxAngleAchived = false;
    } else {
        anglex -= step;
        if (anglex <= 0) isxAngleAchived = true;
    }
    const Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({anglex, e.y, e.z});
}

// The player's rig stands on its transform at the feet, the bottom tip of its body capsule: a
// line ending there only grazes the capsule and misses it whenever the collider trails its
// carrier by a step, which restarts the two seconds before the first shot. The line and the
// rounds go for the middle of the body collider instead (bodyAimPoint), as the soldiers' do.
bool HeliController::IsTargetWithinSight() {
    Transform* t = target.get();
    if (!t) return false;
    // Despite their names, sqrSightDistance and targetSqrMagnitude hold plain distances, so they
    // compare directly with attackDistance.
    sqrSightDistance = attackDistance;
    targetDifference = t->position() - transform().position();
    targetSqrMagnitude = targetDifference.magnitude();
    angle = Vector3::angle(targetDifference, transform().forward());
    sightPosition = bulletPosition ? bulletPosition->position() : transform().position();
    // Range and half the view angle are tested before the line is cast. The first collider hit
    // must carry targetTag, so cover in checkPlayerMask blocks the view.
    if (targetSqrMagnitude < attackDistance && angle < sightFOV * 0.5f) {
        RaycastHit hit;
        if (Physics::linecast(sightPosition, bodyAimPoint(*t), hit, checkPlayerMask) &&
            hit.collider && hit.collider->tag() == targetTag)
            return true;
    }
    return false;
}

void HeliController::Move() {
    Transform* t = target.get();
    if (!t) return;
    const Vector3 d = t->position() - transform().position();
    // Height is dropped, so the flight stays level and the turn is pure yaw.
    Vector3 h{d.x, 0, d.z};
    // A target straight above or below gives a zero vector, which has no direction to look along.
    if (h.sqrMagnitude() > 0) {
        transform().setRotation(Quaternion::slerp(transform().rotation(),
                                                  Quaternion::lookRotation(h),
                                                  Time::deltaTime() * damping));
    }
    // In range but without sight, it slides along world z instead of closing in: an offset of (30,
    // 0, 40) becomes (30, 0, 140). The turn above still used the real direction, so it keeps
    // facing the target.
    if (d.magnitude() <= attackDistance) h = {d.x, 0, d.z + 100};
    transform().translate(h.normalized() * (moveSpeed * Time::deltaTime()), Space::World);
}

void HeliController::Fire() {
    const float now = Time::time();
    // The reload ends here, on the first call after its deadline, not by a timer of its own.
    if (isReloading && tempReloadTime < now) isReloading = false;
    if (!(now > nextFire) || isReloading) return;
    if (currentBulletsInMagazine < 1) {
        ReloadGun();
        return;
    }
    if (auto* gun = getComponent<AudioSource>(); gun && !gun->isPlaying()) gun->play();

    Transform* shot = bullet.get();
    Transform* muzzle = bulletPosition.get();
    Transform* aim = target.get();
    // Drawn once per call, so the rounds of one shot all pass the same a and b to spread.
    const int a = Random::range(0, 6);
    const int b = Random::range(0, 2);
    for (int i = 0; i < totalBulletsFireInSingleShoot; ++i) {
        if (!shot || !muzzle || !aim) break;
        // Set on the template before the copy is made from it, naming this helicopter's status as
        // the shooter's.
        if (auto* contact = shot->gameObject().getComponent<EnemyBulletCollision>())
            contact->status = status;
        SceneObject& clone = instantiate(shot->gameObject(), muzzle->position(), aim->rotation());
        const Vector3 velocity =
            (bodyAimPoint(*aim) - muzzle->position()).normalized() * bulletSpeed +
            spread(a, b, bulletDistortionRangeMin, bulletDistortionRangeMax);
        if (auto* body = clone.getComponent<Rigidbody>()) body->setVelocity(velocity);
        // At the default speed of 100 a round covers roughly 250 units before it is removed.
        destroy(clone, 2.5f);
        currentBulletsInMagazine -= 1;
    }
    Spark();
    // Counted from this shot: with 0.2 the next comes at least 0.2 s later.
    nextFire = now + fireRate;
    if (++countBullets >= 15) countBullets = 0;
}

void HeliController::Spark() {
    SceneObject* effect = flame.get();
    Transform* muzzle = bulletPosition.get();
    if (!effect || !muzzle) return;
    SceneObject& clone = instantiate(*effect, muzzle->position(), transform().rotation());
    destroy(clone, 0.0000008f);
}

void HeliController::ReloadGun() {
    isReloading = true;
    if (totalBullets < 1) return;
    // The refill below happens at once; the pause comes from isReloading, which Fire keeps until
    // this moment has passed.
    tempReloadTime = Time::time() + reloadTime;
    refillMagazine(currentBulletsInMagazine, totalBullets, maximumBulletsInMagazine);
}

bool HeliController::IsOnGrounded() {
    RaycastHit hit;
    // Cast along the helicopter's own down axis, so the ray tilts with the body. Only a collider
    // tagged terrainTag counts as ground.
    if (!Physics::raycast(transform().position(), -transform().up(), hit, hitedDistanceFromGround,
                          Layers::kDefaultRaycastMask))
        return false;
    return hit.collider && hit.collider->tag() == terrainTag;
}

REGISTER_COMPONENT(HeliController);
