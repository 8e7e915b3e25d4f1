#pragma once
// A game controller in the standard layout (an Xbox-style pad; other pads are mapped onto it by
// the back end). Face buttons are named by position: A bottom, B right, X left, Y top, so a
// PlayStation pad's Cross is A and its Square is X.
#include <cstdint>

// clang-format off
enum class GamepadButton : std::uint8_t {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// Sticks read -1..1 with x to the right and y up; triggers 0 (released) to 1 (pulled).
enum class GamepadAxis : std::uint8_t {
    LeftX, LeftY, RightX, RightY,
    LeftTrigger, RightTrigger,
    Count
};
// clang-format on

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
