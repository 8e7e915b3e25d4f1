#include "platform/kits/FirstPerson.h"

#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

// ---- WeaponHolder

void WeaponHolder::onStart() {
    select(missionGun ? missionGun() : current);
}

// An index outside the list, such as -1, switches every gun off and makes currentGun() return
// null.
void WeaponHolder::select(int index) {
    current = index;
    for (std::size_t i = 0; i < guns.size(); ++i) {
        SceneObject* gun = guns[i].get();
        if (gun) gun->setActive(static_cast<int>(i) == index);
    }
}

SceneObject* WeaponHolder::currentGun() const {
    if (current < 0 || current >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<std::size_t>(current)].get();
}

WeaponControl* WeaponHolder::currentWeapon() const {
    SceneObject* gun = currentGun();
    // After hideAll() the index is still set but the gun is inactive, so requests do nothing until
    // select() turns a gun on again.
    if (!gun || !gun->activeInHierarchy()) return nullptr;
    return gun->getComponentInChildren<WeaponControl>();
}

void WeaponHolder::shoot() {
    if (auto* w = currentWeapon()) w->shoot();
}

void WeaponHolder::zoom() {
    if (auto* w = currentWeapon()) w->toggleZoom();
}

void WeaponHolder::reload() {
    if (auto* w = currentWeapon()) w->reload();
}

void WeaponHolder::zoomStep(int delta) {
    if (auto* w = currentWeapon()) w->zoomStep(delta);
}

void WeaponHolder::hideAll() {
    for (auto& ref : guns)
        if (SceneObject* gun = ref.get()) gun->setActive(false);
}

REGISTER_COMPONENT(WeaponHolder);
// On-screen buttons reach the holder by name.
REGISTER_MESSAGE(WeaponHolder, shoot);
REGISTER_MESSAGE(WeaponHolder, zoom);
REGISTER_MESSAGE(WeaponHolder, reload);
REGISTER_MESSAGE(WeaponHolder, zoomStep);
REGISTER_MESSAGE(WeaponHolder, hideAll);

// ---- FirstPersonController

void FirstPersonController::aim(Vector2 input) {
    pendingAim_ += input;
}

void FirstPersonController::move(Vector3 direction) {
    moveDirection_ = direction;
}

void FirstPersonController::holdBreath(float noiseScale) {
    // The strongest hold in a frame wins: 0.3 followed by 0.5 stays 0.3. The first call compares
    // with 1, not with a leftover scale.
    breathScale_ = std::min(breathHeld_ ? breathScale_ : 1.0f, Mathf::clamp01(noiseScale));
    breathHeld_ = true;
}

void FirstPersonController::kick(float power) {
    kick_ += power * kickAngle;
}

void FirstPersonController::forceRotation(Vector3 eulerDegrees) {
    forced_ += eulerDegrees;
}

void FirstPersonController::setGunVisible(bool visible) {
    if (visible == gunVisible_) return;
    gunVisible_ = visible;
    if (visible) {
        for (Ref<MeshRenderer>& r : hiddenRenderers_)
            if (MeshRenderer* mr = r.get()) mr->setEnabled(true);
        hiddenRenderers_.clear();
        return;
    }
    SceneObject* model = gunModel.get();
    if (!model) return;
    for (MeshRenderer* mr : model->getComponentsInChildren<MeshRenderer>(true)) {
        // Renderers that were already off are not recorded, so showing the gun again does not
        // switch them on.
        if (!mr->enabled()) continue;
        mr->setEnabled(false);
        hiddenRenderers_.emplace_back(mr);
    }
}

Vector3 FirstPersonController::velocity() const {
    if (auto* cc = getComponent<CharacterController>()) return cc->velocity();
    return velocity_;
}

void FirstPersonController::onEnable() {
    // Start from the rig's own facing so a placed player keeps its heading.
    const Vector3 e = transform().localEulerAngles();
    yaw_ = e.y;
    hasWritten_ = hasOutsideYaw_ = false;
}

void FirstPersonController::lateUpdate() {
    const float dt = Time::deltaTime();

    // Another component turned the rig since the last frame (the orbit camera sets its whole
    // facing every frame): keep the view on what carries it by adding that turn to the look.
    carried_ = 0;
    const Quaternion now = transform().localRotation();
    if (hasWritten_ && std::abs(Quaternion::dot(now, written_)) < 1 - 1e-7f) {
        const float outside = now.eulerAngles().y;
        // The first carry puts the view where the carrier faces; later ones add its turn.
        carried_ = Mathf::deltaAngle(hasOutsideYaw_ ? outsideYaw_ : yaw_, outside);
        yaw_ += carried_;
        outsideYaw_ = outside;
        hasOutsideYaw_ = true;
    }

    // Aim: the pitch clamp also clamps what the gun reads as this frame's turn.
    const float dYaw = pendingAim_.x * lookSpeed * sensitivityX;
    const float wantedPitch = pitch_ + pendingAim_.y * lookSpeed * sensitivityY;
    const float newPitch = Mathf::clamp(wantedPitch, minPitch, maxPitch);
    rotationDifference_ = {dYaw, newPitch - pitch_};
    yaw_ += dYaw;
    pitch_ = newPitch;
    pendingAim_ = {};

    // Kick and forced rotation fade the same way: a smooth exponential settle.
    const float settle = std::exp(-recoveryRate * dt);
    kick_ *= settle;
    forced_ = forced_ * settle;

    // Scope sway: eases to its target size, so breath holding calms it rather than snapping.
    const float target = scopeNoise ? scopeNoiseAmplitude * (breathHeld_ ? breathScale_ : 1.0f) : 0;
    noiseAmplitude_ += (target - noiseAmplitude_) * Mathf::clamp01(noiseEaseRate * dt);
    noiseClock_ += dt * scopeNoiseSpeed;
    noiseOffset_ = {(Mathf::perlinNoise(noiseClock_, 0.37f) - 0.5f) * 2 * noiseAmplitude_,
                    (Mathf::perlinNoise(11.3f, noiseClock_) - 0.5f) * 2 * noiseAmplitude_};
    breathHeld_ = false;
    breathScale_ = 1;

    // Motion in the player's frame.
    const Vector3 flat{moveDirection_.x, 0, moveDirection_.z};
    const Vector3 worldDir = Quaternion::euler(0, yaw_, 0) * flat;
    const Vector3 speed = worldDir * moveSpeed;
    if (auto* cc = getComponent<CharacterController>()) {
        cc->simpleMove(speed);
    } else {
        transform().setPosition(transform().position() + speed * dt);
        velocity_ = speed;
    }

    // Euler x is downward pitch, so the upward pitch and the climb of the kick are negated.
    const float viewPitch = -(pitch_ + kick_ + noiseOffset_.y) + forced_.x;
    const Quaternion viewRot = Quaternion::euler(viewPitch, noiseOffset_.x + forced_.y, forced_.z);
    if (Transform* v = view.get(); v && v != &transform()) {
        transform().setLocalRotation(Quaternion::euler(0, yaw_, 0));
        v->setLocalRotation(viewRot);
    } else {
        transform().setLocalRotation(Quaternion::euler(0, yaw_, 0) * viewRot);
    }
    written_ = transform().localRotation();
    hasWritten_ = true;
}

REGISTER_COMPONENT(FirstPersonController);

// ---- TouchArea

Rect TouchArea::screenRect() const {
    const float w = screenWidth(), h = screenHeight();
    return {area.x * w, area.y * h, area.width * w, area.height * h};
}

void TouchArea::refresh() {
    // A second pass in the same frame would clear pressed_ and released_ before other callers had
    // read them.
    if (readFrame_ == Time::frameCount()) return;
    readFrame_ = Time::frameCount();
    pressed_ = released_ = false;
    const Rect r = screenRect();
    const float h = screenHeight();
    bool fingerSeen = false;
    for (const Touch& t : Input::touches()) {
        const Vector2 gui{t.position.x, h - t.position.y};  // touches count from the bottom
        // Only a touch that begins inside is captured; it then stays held even if it slides out,
        // and other fingers are ignored.
        if (finger_ < 0 && t.phase == TouchPhase::Began && r.contains(gui)) {
            finger_ = t.fingerId;
            pressed_ = true;
        }
        if (t.fingerId != finger_) continue;
        fingerSeen = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Lifting outside the area or a cancelled touch ends the hold without counting as a
            // release.
            released_ = t.phase == TouchPhase::Ended && r.contains(gui);
            finger_ = -1;
        }
    }
    if (!fingerSeen) finger_ = -1;  // the finger went away without an end
}

bool TouchArea::pressed() {
    refresh();
    return pressed_;
}

bool TouchArea::held() {
    refresh();
    return finger_ >= 0;
}

bool TouchArea::released() {
    refresh();
    return released_;
}

void TouchArea::onDisable() {
    finger_ = -1;
    pressed_ = released_ = false;
    readFrame_ = -1;
}

void TouchArea::update() {
    // Reads touches even when nobody queries the area, so the frame in which a touch begins is not
    // missed.
    refresh();
}

void TouchArea::onGui() {
    if (!visible) return;
    const Color before = gui::color();
    Color tint = color;
    if (finger_ >= 0) tint.a = std::min(1.0f, color.a * 1.8f);  // brighter while held
    gui::setColor(tint);
    if (texture)
        gui::drawTexture(screenRect(), texture);
    else
        gui::box(screenRect(), GuiContent{});
    gui::setColor(before);
}

REGISTER_COMPONENT(TouchArea);
