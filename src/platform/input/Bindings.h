#pragma once
// The desktop's player-set controls: which key or mouse control does each action, and how the
// look responds. The first-person rig, the mission's move key and the back key read them, so a
// change in the settings screen takes effect on the next frame.
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Action : std::uint8_t {
    Fire,
    Scope,
    ZoomIn,
    ZoomOut,
    Reload,
    StrafeLeft,
    StrafeRight,
    WalkForward,
    WalkBack,
    HoldBreath,
    MovePosition,
    Pause,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// One control: a key, a mouse button (0 left, 1 right, 2 middle) or a wheel direction.
struct InputBinding {
    enum class Device : std::uint8_t { None, Key, Mouse, Wheel };
    Device device = Device::None;
    int code = 0;  // the KeyCode, the button, or +1 (wheel up) / -1 (wheel down)

    static InputBinding key(KeyCode k) { return {Device::Key, static_cast<int>(k)}; }
    static InputBinding mouse(int button) { return {Device::Mouse, button}; }
    static InputBinding wheel(int direction) { return {Device::Wheel, direction > 0 ? 1 : -1}; }
    bool bound() const { return device != Device::None; }
    bool operator==(const InputBinding&) const = default;
};

// Each action answers to up to two controls (the right button and Z both scope).
inline constexpr int kBindingSlots = 2;
using ActionBindings = std::array<InputBinding, kBindingSlots>;

// How the look answers the mouse and the right stick, on top of the rig's own rates.
struct LookSettings {
    float mouseSensitivity = 1;  // times the rig's aim per pixel
    bool invertY = false;        // mouse and stick up look down
    float gamepadLookSpeed = 1;  // times the rig's stick rate
    bool operator==(const LookSettings&) const = default;
};

namespace Bindings {
// "Fire", "HoldBreath": the action's name in the settings store.
std::string_view actionName(Action action);
// "FIRE", "HOLD BREATH": what the settings screen shows.
std::string_view actionLabel(Action action);
std::optional<Action> actionFromName(std::string_view name);

ActionBindings defaults(Action action);
const ActionBindings& get(Action action);
void set(Action action, const ActionBindings& bindings);
LookSettings& look();
// Every binding and the look back to the defaults.
void resetDefaults();

// "R", "LeftShift", "Mouse Left", "Wheel Up"; empty for no binding.
std::string text(const InputBinding& binding);
std::optional<InputBinding> parse(std::string_view text);
// "Mouse Right, Z": the bound slots joined; "" when none.
std::string listText(const ActionBindings& bindings);
// nullopt for a control no device has, or more controls than slots.
std::optional<ActionBindings> parseList(std::string_view text);

// The action's controls this frame, as read from the input state. Nothing reads as held or
// pressed while the bindings are suspended.
bool held(Action action, const InputState& input);
bool pressed(Action action, const InputState& input);
bool held(Action action);
bool pressed(Action action);

// The first key, mouse button or wheel step pressed this frame: what a rebind captures.
std::optional<InputBinding> firstPressed(const InputState& input);

// A screen over the game (the settings screen) takes the keys while it is open: the actions
// and the back key read as idle until it closes and for the rest of the frame it closes in.
void setSuspended(bool on);
bool suspended();
}  // namespace Bindings
