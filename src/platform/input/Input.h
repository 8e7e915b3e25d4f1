#pragma once
// What the game reads of the keyboard, mouse, touch screen and tilt. Values change only between
// frames: every read inside a frame agrees.
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <span>
#include <string_view>

namespace Input {
bool getKey(KeyCode key);
bool getKeyDown(KeyCode key);
bool getKeyUp(KeyCode key);
// Any key or mouse button pressed this frame.
bool anyKeyDown();
// The platform's back key (the pause binding on desktop, Escape unless rebound; the back
// button on a phone; Start or B on a game controller), pressed this frame.
bool isBackPressed();

// Game controllers: whether one is connected, and its buttons and axes (see Gamepad.h). With
// several connected, any of them counts.
bool gamepadConnected();
bool getGamepadButton(GamepadButton button);
bool getGamepadButtonDown(GamepadButton button);
bool getGamepadButtonUp(GamepadButton button);
float getGamepadAxis(GamepadAxis axis);

// 0 left, 1 right, 2 middle.
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
// Pixels from the bottom-left, like every screen point; z is 0.
Vector3 mousePosition();
// Wheel steps this frame; y is the usual wheel.
Vector2 mouseScrollDelta();

int touchCount();
// An index outside [0, touchCount()) logs an error and reads a default touch.
Touch getTouch(int index);
// Valid until the next frame starts.
std::span<const Touch> touches();

// The device's tilt in g; zero on desktop unless a tool or test sets it.
Vector3 acceleration();

// "Horizontal" (A/D, left/right arrows) and "Vertical" (W/S, up/down arrows) ease toward the
// keys; "Mouse X", "Mouse Y" and "Mouse ScrollWheel" read this frame's movement.
float getAxis(std::string_view name);
// The key axes without easing: -1, 0 or 1.
float getAxisRaw(std::string_view name);

// The pointer is hidden and grabbed while on: aiming reads "Mouse X"/"Mouse Y".
void setRelativeMouseMode(bool on);
bool relativeMouseMode();
// A left-button drag doubles as a touch (on by default).
void setMouseTouchEmulation(bool on);
bool mouseTouchEmulation();

// The state the sources feed (the window, the scripted driver, tools).
InputState& state();
}  // namespace Input
