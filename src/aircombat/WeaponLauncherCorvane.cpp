/*
 * Fires, aims, locks and reloads one weapon. fixedUpdate casts the barrel ray and leaves AimPoint
 * and AimObject; update uses AimObject when it picks the target, and Shoot passes that target to
 * the clones. Ammo links firing to reloading: Shoot spends it, update starts a reload at zero and
 * refills it when the time is up. Aiming, locking, reloading and drawing run only while OnActive
 * is set, but Shoot does not look at that flag.
 */
#include "aircombat/WeaponLauncherCorvane.h"

#include "aircombat/DamageBaseCorvane.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <fmt/format.h>

#include <cmath>

namespace {
constexpr float kFar = 2147483648.0f;  // 2^31: "no candidate yet"
}

void WeaponLauncherCorvane::onStart() {
    // An unset Owner becomes the top of the hierarchy, so a launcher mounted deep in a vehicle
    // credits its shots to the whole vehicle.
    if (!Owner) Owner = &transform().root().gameObject();
    if (!audio) {
        auto* source = getComponent<AudioSource>();
        if (!source) {
            source = &gameObject().addComponent<AudioSource>();
            source->playOnAwake = false;
        }
        audio = source;
    }
}

float WeaponLauncherCorvane::cosineTo(const SceneObject& object) const {
    const Vector3 dir = (object.transform().position() - transform().position()).normalized();
    return Vector3::dot(transform().forward(), dir);
}

float WeaponLauncherCorvane::distanceTo(const SceneObject& object) const {
    return Vector3::distance(object.transform().position(), transform().position());
}

void WeaponLauncherCorvane::Shoot() {
    // Refilled on each call, so neither an empty magazine nor a running reload holds back the
    // shot; the fire rate still does.
    if (InfinityAmmo)
        Ammo = 1;
    else if (Ammo <= 0)
        return;
    const float now = Time::time();
    // Stamped here and advanced again at the end: shots come more than 2 x FireRate apart.
    if (!(now > nextFireTime + FireRate)) return;
    nextFireTime = now;
    // Every shot restarts the spin at full speed; update then lets it die down.
    torqueTemp = TorqueSpeedAxis;
    Ammo -= 1;

    Vector3 position = transform().position();
    Quaternion rotation = transform().rotation();
    Transform* muzzlePoint = nullptr;
    if (!MissileOuter.empty()) {
        if (Transform* outer = MissileOuter[static_cast<std::size_t>(currentOuter)].get()) {
            position = outer->position();
            rotation = outer->rotation();
        }
        // Muzzles take turns: with two, shots start at 0, 1, 0. The wrap keeps currentOuter a
        // valid index as long as the list is not shortened between shots.
        currentOuter += 1;
        if (currentOuter >= static_cast<int>(MissileOuter.size())) currentOuter = 0;
        muzzlePoint = MissileOuter[static_cast<std::size_t>(currentOuter)].get();
    }

    if (SceneObject* flash = Muzzle.get()) {
        SceneObject& clone = instantiate(*flash, position, rotation, &transform());
        destroy(clone, MuzzleLifeTime);
        if (muzzlePoint) clone.transform().setParent(muzzlePoint, true);
    }

    if (SceneObject* projectile = Missile.get()) {
        for (int i = 0; i < NumBullet; ++i) {
            // Each clone draws its own offset around the launcher's forward, even when it starts
            // at a muzzle. A Spread of 1 shifts each axis by at most 0.01, roughly half a degree.
            const Vector3 d =
                transform().forward() + Vector3(Random::range(-Spread, Spread),
                                                Random::range(-Spread, Spread),
                                                Random::range(-Spread, Spread)) /
                                            100.0f;
            SceneObject& clone = instantiate(*projectile, position, rotation);
            if (auto* damage = clone.getComponent<DamageBaseCorvane>()) damage->Owner = Owner;
            // The launcher's lock becomes the projectile's Target, copied at the moment of firing;
            // a lock gained later does not reach shots already in the air.
            if (auto* mover = clone.getComponent<WeaponBaseCorvane>()) {
                mover->Owner = Owner;
                mover->Target = target;
                mover->TargetTag = TargetTag;
            }
            // Replaces the muzzle rotation given at creation, so the clone faces along its
            // scattered path.
            clone.transform().setForward(d);
            if (RigidbodyProjectile) {
                if (auto* body = clone.getComponent<Rigidbody>()) {
                    // The owner's velocity is set before the push is added, so a shot from a
                    // moving vehicle keeps the vehicle's speed on top of its own.
                    if (SceneObject* owner = Owner.get()) {
                        if (auto* ownerBody = owner->getComponent<Rigidbody>())
                            body->setVelocity(ownerBody->velocity());
                    }
                    body->addForce(d * ForceShoot);
                }
            }
        }
    }

    if (SceneObject* shell = Shell.get()) {
        Transform* source = &transform();
        // Shares the muzzle index; a shorter list than the muzzles' falls back to the launcher.
        if (!ShellOuter.empty()) {
            const auto i = static_cast<std::size_t>(currentOuter);
            source = i < ShellOuter.size() && ShellOuter[i] ? ShellOuter[i].get() : &transform();
        }
        // The casing tumbles at random, but the force below follows the source's forward, so the
        // ejection direction stays steady.
        SceneObject& clone = instantiate(*shell, source->position(), Random::rotation());
        destroy(clone, ShellLifeTime);
        if (auto* body = clone.getComponent<Rigidbody>())
            body->addForce(source->forward() * static_cast<float>(ShellOutForce));
    }

    if (!SoundGun.empty()) {
        if (AudioSource* source = audio.get())
            source->playOneShot(SoundGun[static_cast<std::size_t>(
                Random::range(0, static_cast<int>(SoundGun.size())))]);
    }
    // With FireRate 0.1, a shot at 5.0 leaves 5.1 here, and the test above then needs a time past
    // 5.2.
    nextFireTime += FireRate;
}

// Restarts the lock clock as well; without that a seeker could take the same target again in its
// next update.
void WeaponLauncherCorvane::Unlock() {
    target = nullptr;
    timetolockcount = Time::time();
}

void WeaponLauncherCorvane::fixedUpdate() {
    if (!OnActive) return;
    const Vector3 origin = transform().position();
    const Vector3 forward = transform().forward();
    RaycastHit hit;
    if (!Physics::raycast(origin, forward, hit, static_cast<float>(MaxAimRange))) {
        // With nothing in range the aim point still lies on the barrel line, so the crosshair has
        // a place to go.
        AimPoint = origin + forward * static_cast<float>(MaxAimRange);
        AimObject = nullptr;
        return;
    }
    SceneObject* projectile = Missile.get();
    // When the ray meets something with the projectile's own tag, the previous aim is kept, so a
    // shot just fired does not pull the crosshair onto itself.
    if (projectile && hit.collider && hit.collider->tag() != projectile->tag()) {
        AimPoint = hit.point;
        AimObject = &hit.collider->gameObject();
    }
}

void WeaponLauncherCorvane::update() {
    // A camera switched off (the view went to the cockpit) hands over to the one now on.
    if (!CurrentCamera || !CurrentCamera->enabled()) {
        CurrentCamera = Camera::main();
        if (!CurrentCamera) CurrentCamera = Camera::current();
    }
    // The camera being rendered wins over the stored one. This runs before the OnActive test, so
    // idle launchers follow camera changes too.
    if (Camera* rendering = Camera::current(); rendering && rendering != CurrentCamera.get())
        CurrentCamera = rendering;
    // A reload is not advanced while inactive, but it is measured from a time stamp: if its time
    // has passed meanwhile, the first active update completes it.
    if (!OnActive) return;

    const float now = Time::time();
    const float dt = Time::deltaTime();
    if (SceneObject* spinner = TorqueObject.get()) {
        spinner->transform().rotate(torqueTemp * dt);
        // Each frame removes the fraction dt of the spin: at 0.02 seconds, 98 percent is left.
        torqueTemp = Vector3::lerp(torqueTemp, Vector3::zero(), dt);
    }

    if (Seeker) {
        for (const std::string& tag : TargetTag) {
            const auto objects = SceneObject::findGameObjectsWithTag(tag);
            if (objects.empty()) continue;
            // Skips the search for this tag even when the aimed object fails the range or time
            // test.
            if (SceneObject* aimed = AimObject.get(); aimed && aimed->compareTag(tag)) {
                // What the barrel rests on wins over anything nearer.
                const float dist = distanceTo(*aimed);
                if (dist < DistanceLock && dist < kFar && now > timetolockcount + TimeToLock)
                    target = aimed;
                continue;
            }
            // Starts afresh for each tag, so a candidate of a later tag replaces one of an earlier
            // tag even if it is farther away.
            float best = kFar;
            for (SceneObject* object : objects) {
                const float dist = distanceTo(*object);
                if (cosineTo(*object) >= AimDirection && dist < best && dist < DistanceLock &&
                    now > timetolockcount + TimeToLock) {
                    target = object;
                    best = dist;
                }
            }
        }
    }

    // Checked after the choice, so a target from an earlier frame is dropped once it leaves the
    // range or the cone. The clock restarts: lost at 10 with TimeToLock 2, the next lock comes
    // after 12.
    if (SceneObject* locked = target.get()) {
        if (distanceTo(*locked) > DistanceLock || cosineTo(*locked) <= AimDirection) {
            timetolockcount = now;
            target = nullptr;
        }
    }

    if (Reloading) {
        // Runs from 1 down to 0: a reload of 4 seconds begun at 10 reads (1/4) * (4 + 10 - 11) =
        // 0.75 at 11.
        ReloadingProcess = (1 / ReloadTime) * (ReloadTime + reloadTimeTemp - now);
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            if (SoundReloaded && audio) audio->playOneShot(SoundReloaded);
            Ammo = AmmoMax;
        }
    } else if (Ammo <= 0) {
        // Running dry also gives up the lock, and the seeker must wait out TimeToLock again.
        timetolockcount = now;
        target = nullptr;
        Reloading = true;
        reloadTimeTemp = now;
        if (SoundReloading && audio) audio->playOneShot(SoundReloading);
    }
}

void WeaponLauncherCorvane::onGui() {
    if (!OnActive) return;
    if (Seeker) {
        if (SceneObject* locked = target.get()) DrawTargetLockon(*locked, true);
        for (const std::string& tag : TargetTag) {
            for (SceneObject* object : SceneObject::findGameObjectsWithTag(tag)) {
                // Marks every tagged object that could be locked by angle and range, whether or
                // not TimeToLock has passed.
                if (cosineTo(*object) >= AimDirection && distanceTo(*object) < DistanceLock)
                    DrawTargetLockon(*object, false);
            }
        }
    }
    DrawCrosshair();
}

void WeaponLauncherCorvane::DrawTargetLockon(SceneObject& object, bool locked) {
    Camera* camera = CurrentCamera.get();
    if (!ShowHUD || !camera) return;
    const Vector3 toObject =
        (object.transform().position() - camera->transform().position()).normalized();
    // A cosine above 0.5 means within 60 degrees of the view axis, so nothing behind the camera
    // gets a marker.
    if (!(Vector3::dot(camera->transform().forward(), toObject) > 0.5f)) return;
    const Vector3 s = camera->worldToScreenPoint(object.transform().position());
    const float h = static_cast<float>(Screen::height());
    const Texture* picture = locked ? TargetLockedTexture.get() : TargetLockOnTexture.get();
    if (picture) {
        const int w = picture->width(), ht = picture->height();
        // Screen points count from the bottom and GUI rectangles from the top, hence h - s.y; half
        // the picture size centres it on the object.
        gui::drawTexture(Rect(s.x - static_cast<float>(w / 2), h - s.y - static_cast<float>(ht / 2),
                              static_cast<float>(w), static_cast<float>(ht)),
                         picture);
    }
    if (locked) {
        // Whole metres, rounded down: 123.9 shows as 123.
        const int dist = static_cast<int>(std::floor(distanceTo(object)));
        gui::label(Rect(s.x + 40, h - s.y, 200, 30), fmt::format("{} {}m.", object.name(), dist));
    }
}

void WeaponLauncherCorvane::DrawCrosshair() {
    Camera* camera = CurrentCamera.get();
    if (!ShowCrosshair || !camera) return;
    const Vector3 s = camera->worldToScreenPoint(AimPoint);
    // Closes a fifth of the gap per call: from 0 towards 100 it goes to 20, then 36. The pace
    // follows the number of GUI calls, not elapsed time.
    crosshairPos = crosshairPos + (s - crosshairPos) / 5.0f;
    if (const Texture* picture = CrosshairTexture.get()) {
        const float w = static_cast<float>(picture->width());
        const float ht = static_cast<float>(picture->height());
        gui::drawTexture(Rect(crosshairPos.x - w / 2,
                              static_cast<float>(Screen::height()) - crosshairPos.y - ht / 2, w, ht),
                         picture);
    }
}

REGISTER_COMPONENT(WeaponLauncherCorvane);
