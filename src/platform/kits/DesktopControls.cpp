/*
 * Polls the mouse, keys and gamepad each update and turns them into requests on a
 * FirstPersonController and a WeaponHolder, either of which may be absent. Nothing is sent until
 * setMissionRunning(true), which also grabs the pointer; disabling the component during a mission
 * ends both. Look input goes out every frame and adds up in the controller, while a move goes out
 * only when the wanted direction changes, since the controller keeps the last one. Asking for zoom
 * on a gun without a scope starts a timed hint that onGui draws.
 */
#include "platform/kits/DesktopControls.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {
// Triggers: a pull counts past the press point and ends below the release point, so a finger
// resting near one edge does not chatter.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.3f;

// What is left of a stick's travel once the dead zone is cut away, 0..1.
float beyondDeadZone(float magnitude, float deadZone) {
    // The second test also keeps the division below away from zero when the dead zone is 1.
    if (magnitude <= deadZone || deadZone >= 1) return 0;
    return std::min((magnitude - deadZone) / (1 - deadZone), 1.0f);
}
}  // namespace

Vector2 DesktopControls::stickAim(Vector2 stick) const {
    const float m = stick.magnitude();
    const float t = beyondDeadZone(m, stickDeadZone);
    if (t <= 0) return {};
    // Radial, so a diagonal push turns as fast as a straight one.
    const LookSettings& look = Bindings::look();
    // Dividing by m leaves only the stick's direction. With the defaults and a pad speed of 1, a
    // stick at 0.575 gives t = 0.5, curved to 0.25, so 10 of the 40 units per second.
    Vector2 aim = stick * (std::pow(t, std::max(stickCurve, 0.1f)) * stickLook *
                           std::max(look.gamepadLookSpeed, 0.0f) / m);
    if (look.invertY) aim.y = -aim.y;
    return aim;
}

void DesktopControls::setMissionRunning(bool running) {
    running_ = running;
    Input::setRelativeMouseMode(running);
}

void DesktopControls::onDisable() {
    // An idle component leaves the mouse mode as it found it.
    if (running_) Input::setRelativeMouseMode(false);
    running_ = false;
}

void DesktopControls::update() {
    if (!running_) return;
    WeaponHolder* h = holder.get() ? holder.get() : getComponent<WeaponHolder>();
    FirstPersonController* c =
        controller.get() ? controller.get() : getComponent<FirstPersonController>();

    const bool pad = Input::gamepadConnected();
    if (c) {
        // The player's sensitivity and invert on top of the rig's own rate.
        const LookSettings& look = Bindings::look();
        const float rate = mouseLook * std::max(look.mouseSensitivity, 0.0f);
        c->aim({Input::getAxis("Mouse X") * rate,
                Input::getAxis("Mouse Y") * rate * (look.invertY ? -1.0f : 1.0f)});
        // Like the mouse, the stick turns in real time, not in slowed game time.
        if (pad)
            c->aim(stickAim({Input::getGamepadAxis(GamepadAxis::RightX),
                             Input::getGamepadAxis(GamepadAxis::RightY)}) *
                   Time::unscaledDeltaTime());
        // The controller forgets a held breath at the end of its lateUpdate, so the request is
        // repeated on every frame of the hold.
        if (Bindings::held(Action::HoldBreath) || Input::getGamepadButton(GamepadButton::LeftStick))
            c->holdBreath(breathNoiseScale);
        float x = 0, z = 0;
        if (Bindings::held(Action::StrafeLeft)) x -= 1;
        if (Bindings::held(Action::StrafeRight)) x += 1;
        if (Bindings::held(Action::WalkBack)) z -= 1;
        if (Bindings::held(Action::WalkForward)) z += 1;
        if (pad) {
            const float sx = Input::getGamepadAxis(GamepadAxis::LeftX);
            // A stick at -0.625 leaves half its travel, so -0.5; with StrafeRight held as well, x
            // is 0.5. The clamp stops key and stick together from exceeding full speed.
            x = Mathf::clamp(x + std::copysign(beyondDeadZone(std::abs(sx), strafeDeadZone), sx),
                             -1.0f, 1.0f);
        }
        // Only on a change, so the touch controls' own move requests are not overridden.
        const Vector3 wanted{x, 0, z};
        if (!(wanted == lastMove_)) {
            c->move(wanted);
            lastMove_ = wanted;
        }
    }
    const float leftTrigger = pad ? Input::getGamepadAxis(GamepadAxis::LeftTrigger) : 0;
    // True only on the frame the pull begins: readings of 0.6, 0.4, 0.55 toggle once, while 0.6,
    // 0.2, 0.55 toggle twice. This runs before the holder check so the latch follows the trigger
    // even without a holder.
    const bool zoomPull = !triggerZoom_ && leftTrigger >= kTriggerPress;
    if (zoomPull) triggerZoom_ = true;
    if (triggerZoom_ && leftTrigger < kTriggerRelease) triggerZoom_ = false;
    if (!h) return;
    // Sent on every frame the control is held, not once per press.
    if (Bindings::held(Action::Fire) ||
        (pad && Input::getGamepadAxis(GamepadAxis::RightTrigger) >= kTriggerPress))
        h->shoot();
    WeaponControl* w = h->currentWeapon();
    // With no gun in hand, or a hidden one, w is null and neither the zoom nor the hint follows.
    const bool scoped = w && w->canZoom();
    if (Bindings::pressed(Action::Scope) || zoomPull) {
        if (scoped)
            h->zoom();
        else if (w)
            hintNoScope();
    }
    const bool stepUp = Bindings::pressed(Action::ZoomIn) ||
                        Input::getGamepadButtonDown(GamepadButton::RightShoulder);
    const bool stepDown = Bindings::pressed(Action::ZoomOut) ||
                          Input::getGamepadButtonDown(GamepadButton::LeftShoulder);
    if ((stepUp || stepDown) && w && !scoped) hintNoScope();
    if (stepUp) h->zoomStep(1);
    if (stepDown) h->zoomStep(-1);
    if (Bindings::pressed(Action::Reload) || Input::getGamepadButtonDown(GamepadButton::X))
        h->reload();
}

void DesktopControls::hintNoScope() {
    // Unscaled time keeps the hint up for 1.5 real seconds even in slowed game time; asking again
    // restarts the wait.
    noScopeHintUntil_ = Time::unscaledTime() + 1.5f;
}

bool DesktopControls::noScopeHintShowing() const {
    return running_ && Time::unscaledTime() < noScopeHintUntil_;
}

void DesktopControls::onGui() {
    if (!noScopeHintShowing()) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    GuiStyle style = gui::skin().label;
    style.alignment = TextAnchor::MiddleCenter;
    // A 1080-pixel screen gives size 36; below 480 pixels the size stays at 16.
    style.fontSize = std::max(16, Screen::height() / 30);
    style.fontStyle = FontStyle::Bold;
    const Rect at{w * 0.25f, h * 0.62f, w * 0.5f, h * 0.06f};
    // The GUI colour is shared state, so it is put back before the label, which would otherwise
    // take the backing's tint.
    const Color before = gui::color();
    gui::setColor(Color{0, 0, 0, 0.55f});
    gui::drawTexture(at, Texture::white());
    gui::setColor(before);
    gui::label(at, kNoScopeHint, style);
}

REGISTER_COMPONENT(DesktopControls);
