/*
 * Merges touch, tilt, mouse, keyboard and gamepad into one set of commands per frame for the
 * FlightSystemCorvane on the same object. onStart must run first, since it finds the flight and
 * view and lays out the touch zones that update reads. While Active, update advances the desktop
 * stick and throttle, picks a steering source, then sends steering, turn, speed and weapon calls
 * in that order. The Gyroscope and Simple Control buttons in onGui flip flags that the next update
 * acts on.
 */
#include "aircombat/PlayerControllerCorvane.h"

#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/FlightViewCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

#include <algorithm>

namespace {
// Desktop feel: how fast the stick comes back to the centre, and how fast W/S move the throttle.
constexpr float kStickReturn = 2.5f;
constexpr float kThrottleRate = 0.8f;
constexpr float kPadDeadZone = 0.15f;

// The cut is per axis with no rescaling: 0.1 becomes 0, while 0.15 passes as 0.15.
float dead(float v) {
    return std::abs(v) < kPadDeadZone ? 0 : v;
}
}  // namespace

void PlayerControllerCorvane::onStart() {
    flight = getComponent<FlightSystemCorvane>();
    View = findObjectOfType<FlightViewCorvane>();
    // The zones are measured once here, so a later change of screen size does not move them.
    const float w = static_cast<float>(Screen::width() / 2);
    const float h = static_cast<float>(Screen::height());
    controllerTouch = TouchScreenValCorvane(Rect(0, 0, w, h - 100));
    fireTouch = TouchScreenValCorvane(Rect(w, 0, w, h));
    sliceTouch = TouchScreenValCorvane(Rect(0, 0, w, 50));
    // The mouse flies the plane here; a left drag must not also count as a steering finger.
    touchEmulationWas_ = Input::mouseTouchEmulation();
    Input::setMouseTouchEmulation(false);
}

void PlayerControllerCorvane::onDestroy() {
    Input::setMouseTouchEmulation(touchEmulationWas_);
}

Vector2 PlayerControllerCorvane::desktopSteer(float dt) {
    // A virtual stick: mouse travel pushes it, it springs back when the mouse rests. Mouse up
    // pushes the stick forward, as a finger dragged up does.
    mouseStick_ += Vector2(Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")) * kMouseGain;
    // At 60 frames a second this takes about 4 percent off the stick. The clamp below holds it
    // within a unit circle, so long mouse travel cannot pile up and delay the return.
    mouseStick_ = Vector2::lerp(mouseStick_, Vector2(), dt * kStickReturn);
    if (mouseStick_.magnitude() > 1) mouseStick_ = mouseStick_.normalized();
    Vector2 stick = mouseStick_;
    if (Input::gamepadConnected()) {
        const Vector2 pad(dead(Input::getGamepadAxis(GamepadAxis::RightX)),
                          dead(Input::getGamepadAxis(GamepadAxis::RightY)));
        // The stronger input wins for this frame; the pad is not stored in mouseStick_, so letting
        // go of it falls straight back to the mouse.
        if (pad.magnitude() > stick.magnitude()) stick = pad;
    }
    float up = 0;
    if (Input::getKey(KeyCode::W) || Input::getKey(KeyCode::UpArrow)) up += 1;
    if (Input::getKey(KeyCode::S) || Input::getKey(KeyCode::DownArrow)) up -= 1;
    if (Input::gamepadConnected())
        up += Input::getGamepadAxis(GamepadAxis::RightTrigger) -
              Input::getGamepadAxis(GamepadAxis::LeftTrigger);
    // With no input the throttle stays where it was left. Holding W takes it from 0 to 1 in 1.25
    // seconds; W and S together cancel out.
    throttle_ = Mathf::clamp01(throttle_ + up * kThrottleRate * dt);
    return stick;
}

void PlayerControllerCorvane::update() {
    FlightSystemCorvane* f = flight.get();
    if (!f || !Active) return;
    const float dt = Time::deltaTime();
    f->SimpleControl = SimpleControl;

    const Vector2 desk = desktopSteer(dt);
    float turn = 0;
    if (Acceleration) {
        const Vector3 a = Input::acceleration();
        // Pitch is neutral at a.y = -0.3. With sensitivity 5, a reading of x 0.2 and y 0.1 gives
        // (1, 1).
        const Vector2 v = Vector2(a.x, (a.y + 0.3f) * 0.5f) * AccelerationSensitivity;
        f->FixedX = false;
        f->FixedY = false;
        f->FixedZ = true;
        f->AxisControl(v);
        turn = v.x;
    } else {
        f->FixedX = true;
        f->FixedY = false;
        f->FixedZ = true;
        Vector2 d = Vector2::clampMagnitude(controllerTouch.OnDragDirection(true), 1);
        // A finger on the glass wins over the desktop stick.
        if (d == Vector2() && desk.magnitude() > 0) d = Vector2(desk.x, -desk.y);
        const Vector2 v = Vector2(d.x, -d.y) * AccelerationSensitivity * 0.7f;
        f->AxisControl(v);
        turn = d.x * AccelerationSensitivity * 0.3f;
    }
    f->TurnControl(turn);

    sliceTouch.OnDragDirection(true);  // for its slider only
    // The larger setting wins, so pulling the touch slider below the desktop throttle changes
    // nothing.
    f->SpeedUp(std::max(sliceTouch.slideVal.x, throttle_));

    WeaponControllerCorvane* guns = f->WeaponControl.get();
    const bool fire = fireTouch.OnTouchPress() || Input::getMouseButton(0) ||
                      Input::getGamepadButton(GamepadButton::A);
    // Holding fire repeats this call every frame; switching below reacts to the press alone.
    if (fire && guns) guns->LaunchWeapon();
    if (guns && (Input::getMouseButtonDown(1) || Input::getGamepadButtonDown(GamepadButton::X)))
        guns->SwitchWeapon();
    if (FlightViewCorvane* view = View.get();
        view && (Input::getKeyDown(KeyCode::C) || Input::getGamepadButtonDown(GamepadButton::Y)))
        view->SwitchCameras();
}

void PlayerControllerCorvane::onGui() {
    if (!ShowHowto) return;
    if (skin) gui::setSkin(skin);
    if (gui::button(Rect(20, 150, 200, 40),
                    GuiContent(std::string("Gyroscope ") + (Acceleration ? "True" : "False"))))
        Acceleration = !Acceleration;
    if (gui::button(Rect(20, 200, 200, 40), GuiContent("Change View"))) {
        if (FlightViewCorvane* view = View.get()) view->SwitchCameras();
    }
    if (gui::button(Rect(20, 250, 200, 40), GuiContent("Change Weapons"))) {
        if (FlightSystemCorvane* f = flight.get(); f && f->WeaponControl)
            f->WeaponControl->SwitchWeapon();
    }
    if (gui::button(Rect(20, 300, 200, 40),
                    GuiContent(std::string("Simple Control ") + (SimpleControl ? "True" : "False")))) {
        if (flight) SimpleControl = !SimpleControl;
    }
}

REGISTER_COMPONENT(PlayerControllerCorvane);
