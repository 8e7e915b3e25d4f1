#pragma once
// Bullet time: when a bullet is about to land a head shot or a final kill, time slows and a
// camera rides behind the bullet to the target, then hands the view back. Bullets find the
// camera in the scene and send it notices while it has a preset; the game decides which hits
// are worth following (it sends "first detected" only for those).
//
// Also the base of the colliders that take hits for a body (head, torso, legs).
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

#include <memory>
#include <string>
#include <vector>

class HitReceiver;

// How one kind of follow shot looks.
struct ActionPreset {
    std::string name = "Follow";
    float slowScale = 0.1f;  // time scale while following
    float easeTime = 0.15f;  // unscaled seconds to ease into the slow motion
    float followDistance = 1.5f;
    float followHeight = 0.25f;
    float sideOffset = 0.4f;
    float holdAfterHit = 0.6f;  // unscaled seconds to watch the hit before handing back
    // Unscaled seconds to ride a round that has not hit yet: a homing missile can circle its
    // mark for its whole lifetime, and ten times slower that would hold the game for a minute.
    float maxFollowTime = 2.5f;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("slowScale", slowScale);
        v("easeTime", easeTime);
        v("followDistance", followDistance);
        v("followHeight", followHeight);
        v("sideOffset", sideOffset);
        v("holdAfterHit", holdAfterHit);
        v("maxFollowTime", maxFollowTime);
    }
};

class ActionCamera : public Behaviour {
public:
    std::vector<ActionPreset> presets{ActionPreset{}};
    int presetIndex = 0;
    Ref<Camera> followCamera;  // empty: the Camera on this object
    // Set by the game while paused: the camera then leaves the time scale alone.
    bool paused = false;

    template <class V>
    void describe(V& v) {
        v("presets", presets);
        v("presetIndex", presetIndex);
        v("followCamera", followCamera);
        v("paused", paused);
    }

    // The preset bullets take; null when there is none (bullets then send no notices).
    const ActionPreset* preset() const;

    void bulletFired(SceneObject& bullet);
    // A coming hit worth following: slow time and start riding the bullet.
    void firstDetected(SceneObject& bullet, HitReceiver* receiver, Vector3 point);
    // The look-ahead still sees the target: keep aiming the shot at it.
    void targetDetected(SceneObject& bullet, HitReceiver* receiver, Vector3 point);
    // The bullet struck: watch the point for a moment, then hand back.
    void targetHit(SceneObject& bullet, HitReceiver* receiver, Vector3 point);
    // Hands back at once: time scale 1, the 0.02 s physics step, the previous camera.
    void bulletDestroyed();

    bool following() const { return active_; }
    SceneObject* followedBullet() const { return bullet_.get(); }
    Camera* previousCamera() const { return previous_.get(); }

protected:
    void onStart() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Camera* view() const;
    void begin(SceneObject& bullet, Vector3 point);
    void handBack();

    Ref<SceneObject> bullet_;
    Ref<Camera> previous_;
    Vector3 target_;
    bool active_ = false;
    bool hit_ = false;
    float easeClock_ = 0;
    float holdClock_ = 0;
};

class HitReceiver : public Behaviour {
public:
    float damageRatio = 1;
    Ref<SceneObject> hitEffect;  // template the bullets spawn at the hit; optional
    Ref<SceneObject> root;       // the body whose status takes the damage
    std::vector<std::shared_ptr<AudioClip>> hitSounds;
    float hitSoundVolume = 1;
    static constexpr float kHitSoundLife = 3;  // seconds before the sound's object goes

    template <class V>
    void describe(V& v) {
        v("damageRatio", damageRatio);
        v("hitEffect", hitEffect);
        v("root", root);
        v("hitSounds", hitSounds);
        v("hitSoundVolume", hitSoundVolume);
    }

    // Plays one of the hit sounds at point from a temporary object that removes itself after
    // kHitSoundLife seconds. Returns that object; empty when there are no sounds.
    Ref<SceneObject> playHitSoundAt(Vector3 point);
};
