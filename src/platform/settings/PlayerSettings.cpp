/*
 * Moves the player's settings between the store, the running systems and the prefs tool. load
 * builds a full PlayerSettings, with defaults for missing or unusable entries and numbers clamped
 * to their ranges; apply pushes one into the bindings, mixer, window and render quality; change
 * does that and then writes and saves it. The settings in force and the attached window share one
 * state in the engine context. playerSettingEntries lists the same keys with their kinds and
 * defaults, so a new setting has to be added there as well as in load and write.
 */
#include "platform/settings/PlayerSettings.h"

#include "platform/audio/Mixer.h"
#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/render/Window.h"
#include "platform/settings/SettingsScreen.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace {
// Store keys, in the clear beside the game's own plain entries.
constexpr std::string_view kMouseSensitivity = "MouseSensitivity";
constexpr std::string_view kInvertY = "InvertY";
constexpr std::string_view kGamepadLookSpeed = "GamepadLookSpeed";
constexpr std::string_view kMasterVolume = "MasterVolume";
constexpr std::string_view kMusicVolume = "MusicVolume";
constexpr std::string_view kEffectsVolume = "EffectsVolume";
constexpr std::string_view kFullscreen = "Fullscreen";
constexpr std::string_view kWindowWidth = "WindowWidth";
constexpr std::string_view kWindowHeight = "WindowHeight";
constexpr std::string_view kVsync = "VSync";
constexpr std::string_view kGraphicsQuality = "GraphicsQuality";  // 0 auto, 1 low, 2 high
constexpr std::string_view kKeyPrefix = "Key";  // + the action's name: "KeyFire"

// The look's useful range: a tenth of the rig's rate up to five times it.
constexpr float kMinLook = 0.1f, kMaxLook = 5.0f;

std::string bindingKey(Action a) {
    return std::string(kKeyPrefix) + std::string(Bindings::actionName(a));
}

// Takes a stored whole number as well as a float, so a volume kept as integer 1 reads as 1.0. A
// missing key gives the default without a log line, and a finite value out of range moves to the
// nearest bound: a look speed of 9 becomes 5.
float readFloat(const SettingsStore& s, std::string_view key, float def, float lo, float hi) {
    const SettingsStore::Value* v = s.find(key);
    if (!v) return def;
    float f = def;
    if (const auto* p = std::get_if<float>(v)) {
        f = *p;
    } else if (const auto* i = std::get_if<std::int32_t>(v)) {
        f = static_cast<float>(*i);
    } else {
        Log::warn("settings: {} is not a number; using {}", key, def);
        return def;
    }
    // std::clamp would let NaN through, so it has to be caught first. Infinities also give the
    // default instead of a bound.
    if (!std::isfinite(f)) return def;
    return std::clamp(f, lo, hi);
}

// Stricter than readFloat: a float entry is refused even when its value is whole. Integers out of
// range are clamped, so a window width of 50 becomes 160.
int readInt(const SettingsStore& s, std::string_view key, int def, int lo, int hi) {
    const SettingsStore::Value* v = s.find(key);
    if (!v) return def;
    const auto* i = std::get_if<std::int32_t>(v);
    if (!i) {
        Log::warn("settings: {} is not a whole number; using {}", key, def);
        return def;
    }
    return std::clamp(static_cast<int>(*i), lo, hi);
}

bool readBool(const SettingsStore& s, std::string_view key, bool def) {
    // The clamp to 0..1 makes a stored 7 read as true and a stored -3 as false.
    return readInt(s, key, def ? 1 : 0, 0, 1) != 0;
}

// The window is borrowed, not owned: it has to be detached with attachWindow(nullptr) before it is
// destroyed, since later applies go on using the pointer.
struct SettingsState {
    PlayerSettings current;
    Window* window = nullptr;
};
SettingsState& st() {
    return EngineContext::current().get<SettingsState>();
}

// Calls a setter only where the window differs, so changing a volume leaves the window alone.
void applyWindow(const PlayerSettings& p) {
    if (!st().window) return;
    if (st().window->fullscreen() != p.fullscreen) st().window->setFullscreen(p.fullscreen);
    // Compared after the mode change, against the size the window then reports. In fullscreen the
    // chosen size is only remembered, and it takes effect at the first apply that leaves
    // fullscreen.
    if (!p.fullscreen &&
        (st().window->width() != p.windowWidth || st().window->height() != p.windowHeight))
        st().window->setSize(p.windowWidth, p.windowHeight);
    if (st().window->vsync() != p.vsync) st().window->setVsync(p.vsync);
}

void applyQuality(const PlayerSettings& p) {
    // Resolves the level in st().current, not the one in p, so callers must pass the settings
    // already in force.
    const RenderQuality q = PlayerSettingsService::resolvedQuality();
    // Stops here when nothing changes, which also keeps the log line below from repeating on each
    // apply.
    if (q == RenderQuality::current()) return;
    RenderQuality::set(q);
    if (st().window && p.graphicsQuality == QualityLevel::Auto && q == RenderQuality::low())
        Log::info("a software renderer draws this window: graphics quality auto is low");
}
}  // namespace

std::array<ActionBindings, kActionCount> PlayerSettings::defaultBindings() {
    std::array<ActionBindings, kActionCount> b{};
    for (int i = 0; i < kActionCount; ++i)
        b[static_cast<std::size_t>(i)] = Bindings::defaults(static_cast<Action>(i));
    return b;
}

PlayerSettings PlayerSettings::load(const SettingsStore& s) {
    // Starts with all defaults, bindings included, so skipping an entry in the loop below leaves
    // that action's default controls in place.
    PlayerSettings p;
    p.look.mouseSensitivity = readFloat(s, kMouseSensitivity, 1, kMinLook, kMaxLook);
    p.look.invertY = readBool(s, kInvertY, false);
    p.look.gamepadLookSpeed = readFloat(s, kGamepadLookSpeed, 1, kMinLook, kMaxLook);
    p.masterVolume = readFloat(s, kMasterVolume, 1, 0, 1);
    p.musicVolume = readFloat(s, kMusicVolume, 1, 0, 1);
    p.effectsVolume = readFloat(s, kEffectsVolume, 1, 0, 1);
    p.fullscreen = readBool(s, kFullscreen, false);
    p.windowWidth = readInt(s, kWindowWidth, 1280, kMinWindowWidth, 16384);
    p.windowHeight = readInt(s, kWindowHeight, 720, kMinWindowHeight, 16384);
    p.vsync = readBool(s, kVsync, true);
    // The clamp keeps the cast within auto, low and high: a stored 5 reads as 2, high.
    p.graphicsQuality = static_cast<QualityLevel>(readInt(s, kGraphicsQuality, 0, 0, 2));
    for (int i = 0; i < kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        const std::string key = bindingKey(a);
        const SettingsStore::Value* v = s.find(key);
        if (!v) continue;
        const auto* text = std::get_if<std::string>(v);
        // An entry that is not text ends up as nullopt, just like text that does not parse, so
        // both get the same warning.
        const auto parsed = text ? Bindings::parseList(*text) : std::nullopt;
        if (!parsed) {
            Log::warn("settings: {} holds no control this game knows; using {}", key,
                      Bindings::listText(Bindings::defaults(a)));
            continue;
        }
        p.bindings[static_cast<std::size_t>(i)] = *parsed;
    }
    return p;
}

void PlayerSettings::write(SettingsStore& s) const {
    s.setFloat(kMouseSensitivity, look.mouseSensitivity);
    // Switches are stored as the integers 0 and 1, the form readBool expects.
    s.setInt(kInvertY, look.invertY ? 1 : 0);
    s.setFloat(kGamepadLookSpeed, look.gamepadLookSpeed);
    s.setFloat(kMasterVolume, masterVolume);
    s.setFloat(kMusicVolume, musicVolume);
    s.setFloat(kEffectsVolume, effectsVolume);
    s.setInt(kFullscreen, fullscreen ? 1 : 0);
    s.setInt(kWindowWidth, windowWidth);
    s.setInt(kWindowHeight, windowHeight);
    s.setInt(kVsync, vsync ? 1 : 0);
    s.setInt(kGraphicsQuality, static_cast<int>(graphicsQuality));
    for (int i = 0; i < kActionCount; ++i)
        s.setString(bindingKey(static_cast<Action>(i)),
                    Bindings::listText(bindings[static_cast<std::size_t>(i)]));
}

const std::vector<PlayerSettingEntry>& playerSettingEntries() {
    // Built once, on the first call. The default texts repeat the values in load and in the
    // PlayerSettings initialisers, so all three have to change together; the binding defaults come
    // straight from Bindings.
    static const std::vector<PlayerSettingEntry> entries = [] {
        using K = PlayerSettingEntry::Kind;
        std::vector<PlayerSettingEntry> e = {
            {std::string(kMouseSensitivity), K::Float, "1"},
            {std::string(kInvertY), K::Bool, "0"},
            {std::string(kGamepadLookSpeed), K::Float, "1"},
            {std::string(kMasterVolume), K::Float, "1"},
            {std::string(kMusicVolume), K::Float, "1"},
            {std::string(kEffectsVolume), K::Float, "1"},
            {std::string(kFullscreen), K::Bool, "0"},
            {std::string(kWindowWidth), K::Int, "1280"},
            {std::string(kWindowHeight), K::Int, "720"},
            {std::string(kVsync), K::Bool, "1"},
            {std::string(kGraphicsQuality), K::Int, "0"},
        };
        for (int i = 0; i < kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            e.push_back({bindingKey(a), K::Bindings, Bindings::listText(Bindings::defaults(a))});
        }
        return e;
    }();
    return entries;
}

// Checks the form of the text, not its range: "99999" passes as a window width, and load later
// clamps it to 16384.
bool isPlayerSettingText(PlayerSettingEntry::Kind kind, std::string_view text) {
    using K = PlayerSettingEntry::Kind;
    if (kind == K::Bindings) return Bindings::parseList(text).has_value();
    if (kind == K::Bool) return text == "0" || text == "1";
    const char* end = text.data() + text.size();
    if (kind == K::Int) {
        int v = 0;
        const auto r = std::from_chars(text.data(), end, v);
        // from_chars stops at the first character it cannot use, so r.ptr must reach the end:
        // "12px" is refused. Leading spaces and a plus sign fail as well, and a number too big for
        // int sets r.ec.
        return !text.empty() && r.ec == std::errc() && r.ptr == end;
    }
    float f = 0;
    const auto r = std::from_chars(text.data(), end, f);
    // from_chars also reads "inf" and "nan", hence the extra finite test.
    return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(f);
}

namespace PlayerSettingsService {
const PlayerSettings& current() {
    return st().current;
}

void apply(const PlayerSettings& p) {
    // Has to come first, because applyQuality at the end resolves the level from this copy.
    st().current = p;
    for (int i = 0; i < kActionCount; ++i)
        Bindings::set(static_cast<Action>(i), p.bindings[static_cast<std::size_t>(i)]);
    Bindings::look() = p.look;
    Mixer::setMaster(p.masterVolume);
    Mixer::setVolume(Mixer::Group::Music, p.musicVolume);
    Mixer::setVolume(Mixer::Group::Effects, p.effectsVolume);
    applyWindow(p);
    applyQuality(p);
}

void change(const PlayerSettings& p) {
    apply(p);
    SettingsStore& s = Settings::store();
    p.write(s);
    s.save();
}

void loadFromStore() {
    // Nothing is written back: values that load clamped or replaced reach the store only with the
    // next change.
    apply(PlayerSettings::load(Settings::store()));
}

void attachWindow(Window* window) {
    st().window = window;
    applyQuality(st().current);
}

RenderQuality resolvedQuality() {
    return resolveQuality(st().current.graphicsQuality, st().window ? st().window->graphicsInfo() : "");
}
}  // namespace PlayerSettingsService

// The screen's components are registered here, in the file every program with saved settings
// links (a static library leaves out files nothing calls into, and their registrations too).
REGISTER_COMPONENT(SettingsScreen);
REGISTER_COMPONENT(SettingsScreenOpener);
REGISTER_MESSAGE(SettingsScreen, Adjust);
REGISTER_MESSAGE(SettingsScreen, Toggle);
REGISTER_MESSAGE(SettingsScreen, Rebind);
REGISTER_MESSAGE(SettingsScreen, Unbind);
REGISTER_MESSAGE(SettingsScreen, ResetDefaults);
REGISTER_MESSAGE(SettingsScreen, Close);
REGISTER_MESSAGE(SettingsScreenOpener, OpenSettings);
