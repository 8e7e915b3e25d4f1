/*
 * Declares a weapon component driven from two sides: the engine calls the Behaviour hooks, and a
 * weapon holder sends commands through WeaponControl. Those command overrides are thin and pass
 * straight on to the gun's own public methods. Settings and running state sit side by side as
 * public fields that the methods share, so outside code can change either while the gun is
 * working. The describe template hands those fields by name to a visitor, while the helpers and
 * the started_ flag stay private.
 */
#pragma once
// The player's weapon: trigger pulls become projectiles, then cooldown, bolt and reload run with
// their clips and sounds; it zooms the aiming camera, sways with the player's motion, draws the
// crosshair or the scope, and as a seeker locks on to tagged targets.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

// Only a reference to it appears below, in cycleStep, so the declaration is enough and users of
// this header need not include the animation one.
class Animation;

class Gun : public Behaviour, public WeaponControl {
public:
    enum class SHOOT_TYPE { FORWARD = 0, RIGIDBODY = 1 };

    // Assigning this field runs neither SetActive nor applyActive; call SetActive when the switch
    // should have its effects.
    bool Active = true;
    SHOOT_TYPE shootType = SHOOT_TYPE::FORWARD;
    Ref<SceneObject> Bullets;
    float LifeTimeBullet = 5;
    Ref<SceneObject> Shell;
    Ref<Transform> ShellSpawn;
    Ref<Transform> BulletPosition;  // kept for content; nothing reads it
    Ref<SceneObject> flash;
    Vector3 flashLocalScale;
    // Counted in frames, so the same value lasts half as long at 60 frames a second as at 30.
    float flashTime = 1;  // frames
    // A whole number, so the finest step is 0.01; the default 4 stands for 0.04.
    int flashSize = 4;    // hundredths
    float flashRate = 1;  // frames
    Ref<Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10;
    // Starts empty while IndexZoom starts at 0, so even index 0 has no entry until content fills
    // the list.
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    float CooldownTime = 0.8f;
    // Being normalised, 0.35 is 35% of the way through the bolt; a longer bolt clip moves the
    // ejection later in seconds without a change here.
    float BoltTime = 0.35f;  // normalised bolt time of the case ejection
    std::shared_ptr<Texture> CrosshairImg;
    std::shared_ptr<Texture> CrosshairZoom;
    bool HideGunWhileZooming = true;
    std::shared_ptr<AudioClip> SoundGunFire;
    std::shared_ptr<AudioClip> SoundBoltEnd;
    std::shared_ptr<AudioClip> SoundBoltStart;
    std::shared_ptr<AudioClip> SoundReloadStart;
    std::shared_ptr<AudioClip> SoundReloadEnd;
    std::shared_ptr<AudioClip> SoundOutOfAmonation;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int totalBulletsFireInSingleShoot = 1;
    int BulletNum = 1;
    // A separate int from Clip, though both start at 30; writing one leaves the other as it was.
    // The same holds for maximumBulletsInMagazine and ClipSize.
    int currentBulletsInMagazine = 30;
    int Clip = 30;
    int maximumBulletsInMagazine = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPackMax = 90;
    // Starts full, equal to AmmoPackMax; 90 rounds are three whole magazines of 30.
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0;
    int gunState = 0;
    Ref<AudioSource> audiosource;
    float fovTemp = 0;
    // Differs from CooldownTime only in case: this one starts at 0, the other at 0.8. Both go
    // through describe, so a lookup by field name must respect case.
    float cooldowntime = 0;
    Quaternion rotationTemp = Quaternion::identity();
    Vector3 positionTemp;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    std::string AutOfAmonationPose = "Idle";
    Ref<FirstPersonController> FPSmotor;
    int ForceShoot = 5000;
    bool Seeker = false;
    std::string mainCameraName = "FPSCamera";
    std::shared_ptr<Texture> targetlockontexture;
    std::shared_ptr<Texture> targetlockedtexture;
    // A Ref reads empty once its object is destroyed, but locked is a plain bool that does not
    // follow by itself. Test target before using it, even while locked is true.
    Ref<SceneObject> target;
    bool locked = false;
    float distanceLock = 200;
    float timetolock = 2;
    float timetolockcount = 0;
    std::string targettag = "Enemy";
    float aimdirection = 0.8f;

    // Passes each public field to the visitor by its exact name, in declaration order. A field
    // added above stays unknown to visitors until it gets a line here, and renaming a string
    // changes the name they see. Running values such as timefire and locked go through as well as
    // the settings.
    template <class V>
    void describe(V& v) {
        v("Active", Active);
        v("shootType", shootType);
        v("Bullets", Bullets);
        v("LifeTimeBullet", LifeTimeBullet);
        v("Shell", Shell);
        v("ShellSpawn", ShellSpawn);
        v("BulletPosition", BulletPosition);
        v("flash", flash);
        v("flashLocalScale", flashLocalScale);
        v("flashTime", flashTime);
        v("flashSize", flashSize);
        v("flashRate", flashRate);
        v("NormalCamera", NormalCamera);
        v("FireRate", FireRate);
        v("KickPower", KickPower);
        v("ZoomFOVLists", ZoomFOVLists);
        v("IndexZoom", IndexZoom);
        v("CooldownTime", CooldownTime);
        v("BoltTime", BoltTime);
        v("CrosshairImg", CrosshairImg);
        v("CrosshairZoom", CrosshairZoom);
        v("HideGunWhileZooming", HideGunWhileZooming);
        v("SoundGunFire", SoundGunFire);
        v("SoundBoltEnd", SoundBoltEnd);
        v("SoundBoltStart", SoundBoltStart);
        v("SoundReloadStart", SoundReloadStart);
        v("SoundReloadEnd", SoundReloadEnd);
        v("SoundOutOfAmonation", SoundOutOfAmonation);
        v("MouseSensitive", MouseSensitive);
        v("Zooming", Zooming);
        v("SemiAuto", SemiAuto);
        v("InfinityAmmo", InfinityAmmo);
        // The range goes along as a third argument, so a visitor must accept calls with two and
        // with three. It is information for the visitor only: code that assigns the field directly
        // is not held to 0..100.
        v("totalBulletsFireInSingleShoot", totalBulletsFireInSingleShoot,
          FieldRange{0, 100});  // projectiles cloned per shot
        v("BulletNum", BulletNum, FieldRange{0, 100});  // clones per shot
        v("currentBulletsInMagazine", currentBulletsInMagazine);
        v("Clip", Clip);
        v("maximumBulletsInMagazine", maximumBulletsInMagazine);
        v("ClipSize", ClipSize);
        v("AmmoIn", AmmoIn);
        v("AmmoPackMax", AmmoPackMax);
        v("AmmoPack", AmmoPack);
        v("MouseSensitiveZoom", MouseSensitiveZoom);
        v("boltout", boltout);
        v("timefire", timefire);
        v("gunState", gunState);
        v("audiosource", audiosource);
        v("fovTemp", fovTemp);
        v("cooldowntime", cooldowntime);
        v("rotationTemp", rotationTemp);
        v("positionTemp", positionTemp);
        v("IdlePose", IdlePose);
        v("ShootPose", ShootPose);
        v("ReloadPose", ReloadPose);
        v("BoltPose", BoltPose);
        v("AutOfAmonationPose", AutOfAmonationPose);
        v("FPSmotor", FPSmotor);
        v("ForceShoot", ForceShoot);
        v("Seeker", Seeker);
        v("mainCameraName", mainCameraName);
        v("targetlockontexture", targetlockontexture);
        v("targetlockedtexture", targetlockedtexture);
        v("target", target);
        v("locked", locked);
        v("distanceLock", distanceLock);
        v("timetolock", timetolock);
        v("timetolockcount", timetolockcount);
        v("targettag", targettag);
        v("aimdirection", aimdirection);
    }

    void SetActive(bool active);
    void Shoot();
    void Zoom();
    void ZoomDelta(int plus);
    void Reload();
    void LockObject();
    void UnlockObject();
    void DrawLockedObjectGUI();
    // The locked argument is not used: both marker kinds look the same apart from the texture.
    void DrawTargetLockon(const std::shared_ptr<Texture>& locktexture, Transform& aimtarget,
                          bool isLocked);

    // The HUD's ammo line: rounds ready (magazine and chamber) " / " the reserve, or the
    // infinity sign when a reload draws on nothing.
    std::string ammoText() const;
    bool reloading() const;

    // Where the round scope picture goes on a screen of that size: the largest centred square.
    static Rect scopeRect(float screenW, float screenH);

    // What the weapon holder sends.
    void shoot() override { Shoot(); }
    // These overrides forward without any test of their own, so a condition on ammunition,
    // cooldown or zoom has to sit in the method they call. Their names may differ from the gun's
    // own only in case, as with reload and Reload.
    void toggleZoom() override { Zoom(); }
    void reload() override { Reload(); }
    void zoomStep(int delta) override { ZoomDelta(delta); }
    bool zooming() const override { return Zooming; }
    // Writes the flag alone and does not go through Zoom(), so whatever else Zoom() does is not
    // run from here.
    void setZooming(bool on) override { Zooming = on; }
    // The scope picture alone decides this; the entries of ZoomFOVLists play no part in the
    // answer.
    bool canZoom() const override { return CrosshairZoom != nullptr; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void update() override;
    void fixedUpdate() override;
    void onGui() override;

private:
    void applyActive(bool active);
    // Takes a reference, so the caller must already have found an Animation; there is no null case
    // to handle inside.
    void cycleStep(Animation& anim);
    void ejectShell();
    void DrawAmmo();
    void play(const std::shared_ptr<AudioClip>& sound);
    Vector3 randomFlashScale() const;
    bool inLockCone(const SceneObject& candidate) const;
    // Left out of describe, so visitors neither see nor set it and a new gun begins with false.
    bool started_ = false;
};

// This list is separate from the enum itself: an enumerator added to SHOOT_TYPE is not in it until
// it is written here too.
TORMEVIK_ENUM_NAMES(Gun::SHOOT_TYPE, FORWARD, RIGIDBODY)
