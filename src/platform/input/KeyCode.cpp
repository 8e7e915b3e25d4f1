/*
 * Converts between key names and KeyCode values through one table in which entry i names the
 * enumerator i + 1, so the table and the enum must change together.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace {
// In KeyCode's order, from A on.
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount - 1> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Space", "Return", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "LeftAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
    "Keypad8", "Keypad9", "KeypadPlus", "KeypadMinus",
    "Plus", "Minus",
};
// clang-format on

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for a negative char, which a non-ASCII
    // byte can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    // The table holds only "Alpha3", so a bare "3" is computed as Alpha0 + 3, which needs the ten
    // digit enumerators to stay consecutive.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (sameName(name, "Enter")) return KeyCode::Return;
    if (sameName(name, "Esc")) return KeyCode::Escape;
    // None has no entry, hence the + 1: "A" at 0 gives 1.
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (sameName(name, kKeyNames[i])) return static_cast<KeyCode>(i + 1);
    return std::nullopt;
}

std::string_view keyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Rejects None and Count, which would index outside the table.
    if (i <= 0 || i >= kKeyCodeCount) return {};
    return kKeyNames[static_cast<std::size_t>(i - 1)];
}
