/*
 * Runs one weapon as a small state machine. Shoot fires only in gunState 0 with a round in the
 * chamber (AmmoIn); update then steps the cycle, which refills the chamber from the magazine
 * (Clip) and the magazine from the reserve (AmmoPack), paced by the progress of the animation
 * clips. fixedUpdate sways the gun around the rest pose that onCreate stored. A seeker keeps one
 * target, which Shoot hands to its missiles, and onGui draws scope, crosshair, lock marks and
 * ammunition from the same fields.
 */
#include "combat/Gun.h"

#include "combat/MissileMover.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
bool missionHalted() {
    return Global::isPause || Global::isGameOver || Global::isSuccess;
}

// Normalised time of a clip, and whether it plays; a missing clip counts as stopped.
float normalizedTimeOf(Animation& anim, const std::string& name) {
    AnimationState* s = anim.state(name);
    // Zero never passes the 0.9 and 0.5 thresholds in cycleStep, so those tests also accept a clip
    // that is no longer playing.
    return s ? s->normalizedTime() : 0;
}
}  // namespace

void Gun::onCreate() {
    BulletNum = totalBulletsFireInSingleShoot;
    Clip = currentBulletsInMagazine;
    ClipSize = maximumBulletsInMagazine;
    AmmoPack = AmmoPackMax;
    // The rest pose must be read before the gun is lowered below, because the sway and applyActive
    // both work from it.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    // Starts low; the sway raises it into place.
    transform().setLocalPosition(positionTemp - Vector3::up());
}

void Gun::onStart() {
    if (auto* anim = getComponent<Animation>())
        anim->cullingType = AnimationCullingType::AlwaysAnimate;
    FPSmotor = transform().root().gameObject().getComponentInChildren<FirstPersonController>();
    Zooming = false;
    audiosource = getComponent<AudioSource>();
    if (Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView;
    // The chamber holds one round at most; whatever else was set here is dropped, not moved to the
    // magazine.
    AmmoIn = std::min(AmmoIn, 1);
    if (flash) flashLocalScale = randomFlashScale();
    started_ = true;
}

// The holder selects guns by switching their objects on and off.
void Gun::onEnable() {
    // Until onStart has run there is no stored field of view to return to, so earlier switches are
    // ignored.
    if (started_) applyActive(true);
}

void Gun::onDisable() {
    if (started_) applyActive(false);
}

// Switching the object may call applyActive again through onEnable or onDisable; that is harmless,
// as it sets the same values each time.
void Gun::SetActive(bool active) {
    applyActive(active);
    gameObject().setActive(active);
}

// Puts the gun away or brings it out un-zoomed and lowered. gunState and the ammunition counts are
// left alone, so a reload that was interrupted carries on from its state when the gun returns.
void Gun::applyActive(bool active) {
    Active = active;
    Zooming = false;
    IndexZoom = 0;
    transform().setLocalPosition(positionTemp - Vector3::up());
    // Before the first frame the un-zoomed view is not known yet.
    if (Camera* cam = NormalCamera.get(); cam && started_) cam->fieldOfView = fovTemp;
}

// Dereferences flash, so callers check it first. The new x is random, between about 0.5 and 1 for
// a flashSize of 100, while y and z take the previous x, which makes the shape vary from shot to
// shot.
Vector3 Gun::randomFlashScale() const {
    const float x = flash->transform().localScale().x;
    const float r = static_cast<float>(Random::range(flashSize / 2, flashSize)) / 100.0f;
    return {r, x, x};
}

void Gun::play(const std::shared_ptr<AudioClip>& sound) {
    if (AudioSource* source = audiosource.get(); source && sound) source->playOneShot(sound);
}

void Gun::update() {
    FirstPersonController* motor = FPSmotor.get();
    Camera* cam = NormalCamera.get();
    if (HideGunWhileZooming && motor && cam && cam->enabled()) motor->setGunVisible(!Zooming);

    Animation* anim = getComponent<Animation>();
    // Without an Animation nothing below runs, so the firing cycle cannot advance past the first
    // state that Shoot leaves it in.
    if (!anim || !Active) return;

    if (SceneObject* f = flash.get()) {
        // Counts frames, not seconds: Shoot sets it to flashTime and the flash is hidden on the
        // first update that finds it used up.
        if (flashRate > 0)
            flashRate -= 1;
        else
            f->setActive(false);
    }

    cycleStep(*anim);

    if (motor) {
        const float s = Zooming ? MouseSensitiveZoom : MouseSensitive;
        motor->sensitivityX = s;
        motor->sensitivityY = s;
        motor->scopeNoise = Zooming;
    }

    if (cam) {
        if (!Zooming) {
            // Closes a tenth of the remaining gap each frame: from 20 back to 60 it goes 24, then
            // 27.6. The pace therefore follows the frame rate.
            cam->fieldOfView += (fovTemp - cam->fieldOfView) / 10;
        } else if (!ZoomFOVLists.empty()) {
            // ZoomDelta keeps the index inside the list and applyActive resets it to 0, so the
            // list must not shrink while zoomed.
            const float fov = ZoomFOVLists[static_cast<std::size_t>(IndexZoom)];
            // Narrower views turn more slowly: a MouseSensitive of 10 at a field of view of 20
            // gives 3.2. The motor was already set above, so a change reaches it on the next
            // frame.
            MouseSensitiveZoom = MouseSensitive * 0.16f / 10 * fov;
            cam->fieldOfView += (fov - cam->fieldOfView) / 10;
        }
    }

    // Slow motion lowers the pitch of the gun's sounds, but never below half.
    if (AudioSource* source = audiosource.get()) source->pitch = std::max(Time::timeScale(), 0.5f);

    if (Seeker && !missionHalted()) LockObject();
}

void Gun::cycleStep(Animation& anim) {
    FirstPersonController* motor = FPSmotor.get();
    const float now = Time::time();
    // 0 is ready, 1 cooling down after a shot, 2 working the bolt, 3 waiting to reload and 4
    // reloading. An empty chamber sends 0 on to 2, or to 3 when the magazine is empty too.
    switch (gunState) {
        case 0:
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = 3;
                break;
            }
            // Also made the default clip, because state 2 calls play without a name.
            anim.clip = anim.getClip(BoltPose);
            anim.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
            gunState = 2;
            if (motor && Zooming) {
                motor->forceRotation({0, 0, 20});
                motor->kick(0.2f);
            }
            play(SoundBoltStart);
            // The round leaves the magazine when the bolt starts and reaches the chamber when it
            // ends: 5 + 0 becomes 4 + 0, then 4 + 1. The ammunition display shows one fewer in
            // between.
            --Clip;
            break;
        case 1:
            if (now >= cooldowntime + CooldownTime) gunState = 0;
            break;
        case 2: {
            anim.play();
            // boltout limits this to one shell per shot, since the condition stays true for many
            // frames; Shoot clears it.
            if ((normalizedTimeOf(anim, BoltPose) > BoltTime || !anim.isPlaying(BoltPose)) &&
                Shell && ShellSpawn && !boltout) {
                ejectShell();
                boltout = true;
                if (motor && Zooming) {
                    motor->forceRotation({0, 0, -5});
                    motor->kick(0.1f);
                }
            }
            if (normalizedTimeOf(anim, BoltPose) > 0.9f || !anim.isPlaying(BoltPose)) {
                // Chamber first, then state 0: with AmmoIn still 0, the next update would start
                // another bolt stroke.
                AmmoIn = 1;
                gunState = 0;
                anim.crossFade(IdlePose);
                play(SoundBoltEnd);
            }
            break;
        }
        case 3:
            // With no reserve or no reload clip the gun stays in this state, and Shoot answers
            // with the empty sound once the magazine is empty too.
            if (anim.hasClip(ReloadPose) && AmmoPack > 0) {
                anim.clip = anim.getClip(ReloadPose);
                anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
                Zooming = false;
                gunState = 4;
                play(SoundReloadStart);
            }
            break;
        case 4:
            if (anim.hasClip(ReloadPose) &&
                (normalizedTimeOf(anim, ReloadPose) > 0.5f || !anim.isPlaying(ReloadPose))) {
                gunState = 0;
                // Endless ammunition leaves the reserve untouched, yet state 3 still needs that
                // reserve to be above zero to get here.
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    // Clip is worked out before the reserve is reduced. With a reserve of 7 and a
                    // magazine of 5, this reload gives 5 and leaves 2; the next gives 2 and leaves
                    // 0.
                    Clip = std::min(AmmoPack, ClipSize);
                    AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
                }
                if (Clip > 0) {
                    anim.crossFade(IdlePose);
                    play(SoundReloadEnd);
                }
            }
            break;
        default:
            break;  // unknown states hold the cycle
    }
}

// Safe to call every frame while the trigger is held: calls that come within FireRate seconds of
// the last shot, or while the cycle is busy, fire nothing.
void Gun::Shoot() {
    const float now = Time::time();
    if (!Active || !(now > timefire + FireRate)) return;
    Animation* anim = getComponent<Animation>();

    if (gunState != 0) {
        if (AmmoPack <= 0 && Clip <= 0 && SoundOutOfAmonation) {
            // Counts as a shot for the timer, so a held trigger repeats the empty sound at the
            // firing rate instead of every frame.
            timefire = now;
            if (anim) anim->play(AutOfAmonationPose, PlayMode::StopAll);
            play(SoundOutOfAmonation);
        }
        return;
    }
    // The last shot can leave state 0 with an empty chamber until the next update starts the bolt
    // or the reload.
    if (AmmoIn <= 0) return;

    if (FirstPersonController* motor = FPSmotor.get()) motor->kick(KickPower);
    play(SoundGunFire);
    ++Global::totalBulletShot;  // the mission's first shot brings the battle sound in

    Camera* cam = NormalCamera.get();
    const Vector3 aimForward = cam ? cam->transform().forward() : transform().forward();
    int fired = 0;
    // One trigger pull launches BulletNum projectiles along the same aim but uses a single
    // chambered round.
    for (int i = 0; i < BulletNum; ++i) {
        SceneObject* bulletTemplate = Bullets.get();
        if (!bulletTemplate) continue;
        SceneObject* clone = nullptr;
        if (shootType == SHOOT_TYPE::FORWARD) {
            // Spawned on the near plane so the shot leaves from the eye, not the muzzle.
            if (cam) {
                const Vector3 start = cam->screenToWorldPoint({0, 0, cam->nearClipPlane});
                clone = &instantiate(*bulletTemplate, start, cam->transform().rotation());
            } else {
                clone =
                    &instantiate(*bulletTemplate, transform().position(), transform().rotation());
            }
            clone->transform().setForward(aimForward);
        } else {
            clone = &instantiate(*bulletTemplate, transform().position(), transform().rotation());
            if (auto* missile = clone->getComponent<MissileMover>()) {
                // The missile gets whatever the seeker holds at this moment, which may be no
                // target.
                missile->target = target;
                if (SceneObject* t = target.get()) Log::info("missile away, locked on {}", t->name());
            }
            if (auto* body = clone->getComponent<Rigidbody>())
                body->addForce(aimForward * static_cast<float>(ForceShoot));
        }
        ++fired;
        flashRate = flashTime;
        if (SceneObject* f = flash.get()) {
            f->setActive(true);
            flashLocalScale = randomFlashScale();
            f->transform().setLocalScale(flashLocalScale);
        }
        destroy(*clone, LifeTimeBullet);
    }

    boltout = false;
    if (anim) {
        anim->stop();
        anim->play(ShootPose, PlayMode::StopAll);
    }
    // The two timers part here: timefire holds back the next trigger pull, cooldowntime holds the
    // cycle in state 1.
    timefire = cooldowntime = now;

    // A semi-automatic gun skips the bolt: it stays in state 0 and rechambers at once. Here the
    // magazine pays for each projectile, so three from a Clip of 10 leave 7. With the magazine
    // empty it falls through, spends the chambered round and reaches the reload by way of state 1.
    if (SemiAuto) {
        if (Shell && ShellSpawn) ejectShell();
        if (Clip > 0) {
            AmmoIn = 1;
            Clip = std::max(Clip - fired, 0);
            return;
        }
    }
    gunState = 1;
    AmmoIn -= 1;
}

// Both Shell and ShellSpawn are dereferenced, so callers must have checked them.
void Gun::ejectShell() {
    Transform& spawn = *ShellSpawn;
    SceneObject& shell = instantiate(*Shell, spawn.position(), spawn.rotation());
    if (auto* body = shell.getComponent<Rigidbody>()) {
        body->addForce(spawn.right() * 1.1f);
        body->addTorque(Random::rotation().eulerAngles() * 5.0f);
    }
    destroy(shell, 5);
}

void Gun::Zoom() {
    Zooming = !Zooming;
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0) {
        // The cast matters for an empty list: as a signed number the limit is -1 and the index
        // stays at 0, whereas an unsigned size would wrap round to a huge limit.
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

void Gun::Reload() {
    // Only a ready gun takes the request; during a cooldown, bolt stroke or running reload it is
    // dropped, not queued.
    if (gunState == 0) gunState = 3;
}

void Gun::fixedUpdate() {
    FirstPersonController* motor = FPSmotor.get();
    if (!motor || !Active) return;
    // Half the real speed, so the brisk sway starts above 4 units per second and the still pose
    // applies below 2.
    const float speed = Mathf::clamp(motor->velocity().magnitude() * 0.5f, 0.0f, 10.0f);
    float frequency = 1, amplitude = 0.1f;
    if (speed > 2) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (speed < 1) {
        // Zero frequency stops the bob altogether: the sine gives 0 and the cosine 1, leaving a
        // constant lift of 0.015.
        frequency = 0;
        amplitude = 0.05f;
    }
    const float t = Time::time();
    const float dt = Time::fixedDeltaTime();
    const Vector3 bob{amplitude * 0.2f * std::sin(frequency * 5 * t),
                      amplitude * 0.3f * std::cos(frequency * 10 * t), 0};
    Transform& tr = transform();
    // Moves a fraction of the remaining way each step, 8 percent at a step of 0.02 seconds. This
    // is also what raises a gun that was just brought out from one unit below its rest.
    tr.setLocalPosition(Vector3::lerp(tr.localPosition(), positionTemp + bob, dt * 4));

    const Vector3 rest = rotationTemp.eulerAngles();
    const Vector2 turn = motor->rotationDifference();
    // The view's turn and the sideways movement tilt the gun away from rest; the slower blend
    // below makes it lag behind and settle.
    const Quaternion aim =
        Quaternion::euler(rest.x + turn.x, rest.y + turn.y, rest.z + motor->moveDirection().x * 7);
    tr.setLocalRotation(Quaternion::lerp(tr.localRotation(), aim, dt * 3));
}

bool Gun::inLockCone(const SceneObject& candidate) const {
    const Vector3 dir = (candidate.transform().position() - transform().position()).normalized();
    // Both vectors have unit length, so aimdirection is the cosine of the cone's half angle: 0.5
    // accepts targets up to 60 degrees off the barrel.
    return Vector3::dot(dir, transform().forward()) >= aimdirection;
}

void Gun::LockObject() {
    const auto candidates = SceneObject::findGameObjectsWithTag(targettag);
    if (candidates.empty()) return;
    const float now = Time::time();
    const Vector3 here = transform().position();
    float best = 2147483648.0f;
    for (SceneObject* candidate : candidates) {
        if (!candidate || candidate->destroyPending()) continue;
        // locked is only set after the loop, so all candidates are compared and the nearest wins;
        // once it is set, no other target replaces the held one.
        if (inLockCone(*candidate) && now > timetolockcount + timetolock && !locked) {
            const float d = Vector3::distance(here, candidate->transform().position());
            if (d < best && d < distanceLock) {
                target = candidate;
                best = d;
            }
        }
    }
    if (SceneObject* t = target.get()) {
        locked = true;
        // Only distance is checked for a held target, so it may leave the cone without being lost.
        // Dropping it restarts the timetolock wait.
        if (Vector3::distance(here, t->transform().position()) > distanceLock) {
            locked = false;
            timetolockcount = now;
            target = nullptr;
        }
    }
}

void Gun::UnlockObject() {
    locked = false;
    target = nullptr;
    // Without a fresh start of the wait, the next update could lock the same target again at once.
    timetolockcount = Time::time();
}

void Gun::onGui() {
    if (!Active) return;
    if (Camera* cam = NormalCamera.get(); cam && cam->enabled()) {
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        if (Zooming && CrosshairZoom) {
            // The scope picture is round: it takes the square that fits the screen, and black
            // covers the rest, so it stays a circle at every window shape.
            const Rect lens = scopeRect(w, h);
            const Color before = gui::color();
            gui::setColor(Color{0, 0, 0, 1});
            // Of the four bars only one pair has any size: the side bars on a wide window, the top
            // and bottom ones on a tall window.
            gui::drawTexture(Rect{0, 0, lens.x, h}, Texture::white());
            gui::drawTexture(Rect{lens.x + lens.width, 0, w - lens.x - lens.width, h},
                             Texture::white());
            gui::drawTexture(Rect{0, 0, w, lens.y}, Texture::white());
            gui::drawTexture(Rect{0, lens.y + lens.height, w, h - lens.y - lens.height},
                             Texture::white());
            gui::setColor(before);
            gui::drawTexture(lens, CrosshairZoom);
        } else if (!Zooming && CrosshairImg && !Global::isPause) {
            const float tw = static_cast<float>(CrosshairImg->width());
            const float th = static_cast<float>(CrosshairImg->height());
            gui::setColor(Color{1, 1, 1, 0.8f});
            gui::drawTexture(Rect{(w - tw) / 2, (h - th) / 2, tw, th}, CrosshairImg);
            gui::setColor(Color{1, 1, 1, 1});
        }
    }
    if (Seeker && !missionHalted()) DrawLockedObjectGUI();
    if (!missionHalted()) DrawAmmo();
}

std::string Gun::ammoText() const {
    const std::string reserve = InfinityAmmo ? "\u221E" : std::to_string(AmmoPack);
    // A chambered round counts as ready: 4 in the magazine and 1 in the chamber read as 5.
    return std::to_string(Clip + AmmoIn) + " / " + reserve;
}

bool Gun::reloading() const {
    return gunState == 3 || gunState == 4;
}

void Gun::DrawAmmo() {
    // Bottom right, under the fire control: rounds ready (magazine and chamber) and the reserve.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A copy, so the changes below do not reach the other labels drawn with this skin.
    GuiStyle style = gui::skin().label;
    style.alignment = TextAnchor::MiddleRight;
    style.fontStyle = FontStyle::Bold;
    // Follows the window height, 41 at 1080 pixels, and stops shrinking at 14.
    style.fontSize = std::max(14, Screen::height() / 26);
    style.normal.textColor = Clip + AmmoIn > 0 ? Color::white() : Color{1, 0.35f, 0.3f, 1};
    const Rect ammo{w * 0.6f, h * 0.9f, w * 0.38f, h * 0.08f};
    gui::label(ammo, ammoText(), style);
    if (reloading()) {
        style.normal.textColor = Color{1, 0.85f, 0.3f, 1};
        // State 3 cannot move on without a reserve, so the label must not promise a reload.
        const bool stuck = gunState == 3 && AmmoPack <= 0;
        gui::label(Rect{ammo.x, ammo.y - ammo.height * 0.8f, ammo.width, ammo.height},
                   stuck ? "NO AMMO" : "RELOADING", style);
    }
}

Rect Gun::scopeRect(float screenW, float screenH) {
    // At 1920 by 1080 the side is 1080 and the square starts at x 420, y 0.
    const float side = std::min(screenW, screenH);
    return Rect{(screenW - side) / 2, (screenH - side) / 2, side, side};
}

void Gun::DrawLockedObjectGUI() {
    // The held target is marked first; if it is still inside the cone and range, the loop below
    // draws the ordinary mark over it as well.
    if (SceneObject* t = target.get(); locked && t)
        DrawTargetLockon(targetlockedtexture, t->transform(), true);
    const Vector3 here = transform().position();
    for (SceneObject* candidate : SceneObject::findGameObjectsWithTag(targettag)) {
        if (!candidate || candidate->destroyPending()) continue;
        if (inLockCone(*candidate) &&
            Vector3::distance(here, candidate->transform().position()) < distanceLock)
            DrawTargetLockon(targetlockontexture, candidate->transform(), false);
    }
}

void Gun::DrawTargetLockon(const std::shared_ptr<Texture>& locktexture, Transform& aimtarget,
                           bool /*isLocked*/) {
    // Looked up by name on each call, independently of NormalCamera, so marks are placed through
    // the camera called mainCameraName.
    SceneObject* camObject = SceneObject::find(mainCameraName);
    Camera* cam = camObject ? camObject->getComponent<Camera>() : nullptr;
    if (!locktexture || !cam) {
        Log::warn(
            "Can't Find (Main Camera), you can fix here by changing the (Main Camera) to any "
            "camera name you have.");
        return;
    }
    const Vector3 p = cam->worldToScreenPoint(aimtarget.position());
    // Screen points count y from the bottom and the GUI from the top, so y is flipped; the 64
    // pixel mark is then centred by stepping back 32 each way.
    const float guiY = static_cast<float>(Screen::height()) - p.y;
    gui::drawTexture(Rect{p.x - 32, guiY - 32, 64, 64}, locktexture);
    const int metres = static_cast<int>(
        std::floor(Vector3::distance(transform().position(), aimtarget.position())));
    gui::label(Rect{p.x + 40, guiY, 200, 30}, "Target " + std::to_string(metres) + "m.");
}

REGISTER_COMPONENT(Gun);
// The seeker launcher's reload clip lets its lock go by name.
REGISTER_MESSAGE(Gun, UnlockObject);
