#pragma once
// The desktop player's own settings: look, volumes, display and key bindings. They live in the
// settings store in the clear, each under its own name beside the game's entries
// ("MouseSensitivity", "KeyFire", ...), and take effect the moment they are applied.
#include "platform/input/Bindings.h"
#include "platform/render/RenderQuality.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore;
class Window;

struct PlayerSettings {
    LookSettings look;
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = true;
    // Auto is low on a software rasteriser and high elsewhere; a level the player picks stays.
    QualityLevel graphicsQuality = QualityLevel::Auto;
    std::array<ActionBindings, kActionCount> bindings = defaultBindings();

    static std::array<ActionBindings, kActionCount> defaultBindings();

    // Absent or unreadable entries read as their defaults (an unreadable one logs a line).
    static PlayerSettings load(const SettingsStore& store);
    // Writes every entry; the caller saves the store.
    void write(SettingsStore& store) const;

    bool operator==(const PlayerSettings&) const = default;
};

// How an entry is kept, for the prefs tool.
struct PlayerSettingEntry {
    enum class Kind { Int, Float, Bool, Bindings };
    std::string key;
    Kind kind;
    std::string defaultValue;
};
const std::vector<PlayerSettingEntry>& playerSettingEntries();
// Whether text is a valid value for that entry kind.
bool isPlayerSettingText(PlayerSettingEntry::Kind kind, std::string_view text);

// Window sizes a player can pick from, smallest first.
inline constexpr std::array<std::array<int, 2>, 6> kWindowSizes = {
    {{960, 540}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
inline constexpr int kMinWindowWidth = 160, kMinWindowHeight = 120;

namespace PlayerSettingsService {
// What is in force now.
const PlayerSettings& current();
// Puts settings in force at once: bindings and look, the mixer, and the window when one is
// attached. Does not store them.
void apply(const PlayerSettings& settings);
// Applies and stores in the player's store (Settings::store()), then saves it.
void change(const PlayerSettings& settings);
// Reads the player's store and applies it; at start.
void loadFromStore();
// The window display changes go to (null: none, as headless). The window keeps its current
// size and mode until the next apply; the graphics quality follows its renderer at once.
void attachWindow(Window* window);
// The quality the current level stands for on the attached window's renderer.
RenderQuality resolvedQuality();
}  // namespace PlayerSettingsService
