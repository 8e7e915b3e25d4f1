/*
 * Gives the game plain functions for reading input, each forwarding to the InputState of the
 * current engine context. The back key and the indexed touch read add rules of their own: the
 * first combines a binding with fixed pad buttons, the second checks its range.
 */
#include "platform/input/Input.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/input/Bindings.h"

namespace Input {
// The same object is read by the game and fed by the input sources, so a reset or a setting made
// through it shows in every function here.
InputState& state() {
    return EngineContext::current().get<InputState>();
}

bool getKey(KeyCode key) {
    return state().held(key);
}
bool getKeyDown(KeyCode key) {
    return state().pressed(key);
}
bool getKeyUp(KeyCode key) {
    return state().released(key);
}
bool anyKeyDown() {
    return state().anyPressed();
}
bool isBackPressed() {
    // The pause binding (Escape unless the player moved it); the pad's buttons stay fixed.
    if (Bindings::suspended()) return false;
    return Bindings::pressed(Action::Pause, state()) ||
           state().padPressed(GamepadButton::Start) || state().padPressed(GamepadButton::B);
}

bool gamepadConnected() {
    return state().padCount() > 0;
}

bool getGamepadButton(GamepadButton button) {
    return state().padHeld(button);
}

bool getGamepadButtonDown(GamepadButton button) {
    return state().padPressed(button);
}

bool getGamepadButtonUp(GamepadButton button) {
    return state().padReleased(button);
}

float getGamepadAxis(GamepadAxis axis) {
    return state().padAxis(axis);
}

bool getMouseButton(int button) {
    return state().buttonHeld(button);
}
bool getMouseButtonDown(int button) {
    return state().buttonPressed(button);
}
bool getMouseButtonUp(int button) {
    return state().buttonReleased(button);
}
Vector3 mousePosition() {
    return toVector3(state().mousePosition());
}
Vector2 mouseScrollDelta() {
    return state().scrollDelta();
}

int touchCount() {
    return static_cast<int>(state().touches().size());
}
Touch getTouch(int index) {
    const auto all = state().touches();
    // The size is cast to int so that a negative index compares as negative. With two touches, 0
    // and 1 are valid and 2 is logged.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        Log::error("touch index {} is out of range ({} touches)", index, all.size());
        return {};
    }
    return all[static_cast<std::size_t>(index)];
}
std::span<const Touch> touches() {
    return state().touches();
}

Vector3 acceleration() {
    return state().acceleration();
}

float getAxis(std::string_view name) {
    return state().axis(name);
}
float getAxisRaw(std::string_view name) {
    return state().axisRaw(name);
}

void setRelativeMouseMode(bool on) {
    state().setRelativeMouseMode(on);
}
bool relativeMouseMode() {
    return state().relativeMouseMode();
}
void setMouseTouchEmulation(bool on) {
    state().setMouseTouchEmulation(on);
}
bool mouseTouchEmulation() {
    return state().mouseTouchEmulation();
}
}  // namespace Input
