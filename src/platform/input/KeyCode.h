#pragma once
// The keys the game can ask about. Letters and digits name the key, not the character it types:
// the desktop maps them by position, so W/A/S/D stay under the left hand on any layout.
#include <cstdint>

// clang-format off
enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Return, Tab, Backspace,
    LeftShift, RightShift, LeftControl, LeftAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus,
    // The main row's "=/+" and "-" keys.
    Plus, Minus,
    Count
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

#include <optional>
#include <string_view>

// "Escape", "m", "F5", "3" ... (any case; "Enter" and "Esc" too); nullopt for a name no key has.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
// The key's own name ("LeftShift", "Alpha3"); empty for None.
std::string_view keyCodeName(KeyCode key);
