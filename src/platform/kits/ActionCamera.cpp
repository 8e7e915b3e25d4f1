#include "platform/kits/ActionCamera.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <algorithm>

// ---- ActionCamera

const ActionPreset* ActionCamera::preset() const {
    if (presetIndex < 0 || presetIndex >= static_cast<int>(presets.size())) return nullptr;
    return &presets[static_cast<std::size_t>(presetIndex)];
}

Camera* ActionCamera::view() const {
    if (Camera* c = followCamera.get()) return c;
    return getComponent<Camera>();
}

void ActionCamera::onStart() {
    // The follow camera only draws during a shot.
    if (!active_)
        if (Camera* cam = view()) cam->setEnabled(false);
}

void ActionCamera::onDisable() {
    if (active_) handBack();
}

void ActionCamera::bulletFired(SceneObject&) {
    // Nothing to do until a hit is worth following; the notice keeps the protocol complete.
}

void ActionCamera::firstDetected(SceneObject& bullet, HitReceiver*, Vector3 point) {
    begin(bullet, point);
}

void ActionCamera::targetDetected(SceneObject& bullet, HitReceiver*, Vector3 point) {
    if (active_ && bullet_.get() == &bullet) target_ = point;
}

void ActionCamera::targetHit(SceneObject& bullet, HitReceiver*, Vector3 point) {
    if (!active_ || bullet_.get() != &bullet) return;
    target_ = point;
    hit_ = true;
    holdClock_ = 0;
}

void ActionCamera::bulletDestroyed() {
    if (active_) {
        handBack();
    } else if (!paused) {
        // A bullet's end always leaves the world at normal speed.
        Time::setTimeScaleAndStep(1);
    }
}

void ActionCamera::begin(SceneObject& bullet, Vector3 point) {
    const ActionPreset* p = preset();
    Camera* cam = view();
    if (!p || !cam || !isActiveAndEnabled()) return;
    target_ = point;
    bullet_ = &bullet;
    hit_ = false;
    easeClock_ = 0;
    if (active_) return;  // already riding a bullet: just switch to the new one
    active_ = true;
    previous_ = nullptr;
    for (Camera* c : Camera::allCameras()) {
        if (c != cam && c->isActiveAndEnabled()) {
            previous_ = c;
            if (c->compareTag("MainCamera")) break;  // prefer the main view
        }
    }
    if (Camera* prev = previous_.get()) prev->setEnabled(false);
    cam->setEnabled(true);
}

void ActionCamera::handBack() {
    active_ = false;
    hit_ = false;
    bullet_ = nullptr;
    if (!paused) Time::setTimeScaleAndStep(1);
    if (Camera* cam = view()) cam->setEnabled(false);
    if (Camera* prev = previous_.get()) prev->setEnabled(true);
    previous_ = nullptr;
}

void ActionCamera::lateUpdate() {
    if (!active_) return;
    const ActionPreset* p = preset();
    // A bullet that missed ends by its lifetime without a notice: nothing is left to follow, and
    // the view and normal speed must not wait for it.
    if (!p || (!hit_ && !bullet_)) {
        handBack();
        return;
    }
    // Wall-clock pacing: the slow motion must not slow its own easing.
    const float dt = Time::unscaledDeltaTime();
    if (!paused) {
        easeClock_ += dt;
        if (!hit_ && easeClock_ >= p->maxFollowTime) {
            handBack();
            return;
        }
        const float t = p->easeTime > 0 ? Mathf::clamp01(easeClock_ / p->easeTime) : 1.0f;
        Time::setTimeScaleAndStep(Mathf::lerp(1.0f, p->slowScale, Mathf::smoothStep(0, 1, t)));
    }

    Camera* cam = view();
    if (!cam) return;
    Transform& camT = cam->transform();
    if (SceneObject* b = bullet_.get(); b && !hit_) {
        const Transform& bt = b->transform();
        const Vector3 fwd = bt.forward();
        const Vector3 pos = bt.position() - fwd * p->followDistance + bt.up() * p->followHeight +
                            bt.right() * p->sideOffset;
        camT.setPosition(pos);
    }
    camT.lookAt(target_);

    if (hit_) {
        holdClock_ += dt;
        if (holdClock_ >= p->holdAfterHit) handBack();
    }
}

REGISTER_COMPONENT(ActionCamera);

// ---- HitReceiver

Ref<SceneObject> HitReceiver::playHitSoundAt(Vector3 point) {
    std::vector<std::shared_ptr<AudioClip>> usable;
    for (const auto& clip : hitSounds)
        if (clip) usable.push_back(clip);
    if (usable.empty()) return nullptr;
    const auto& clip =
        usable[static_cast<std::size_t>(Random::range(0, static_cast<int>(usable.size())))];
    SceneObject& object = scene().createObject("Hit sound");
    object.transform().setPosition(point);
    auto& source = object.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.volume = hitSoundVolume;
    source.setClip(clip);
    source.play();
    scene().destroy(object, kHitSoundLife);
    return Ref<SceneObject>(&object);
}

REGISTER_COMPONENT(HitReceiver);
