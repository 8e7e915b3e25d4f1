/*
 * Runs the settings panel. Adjust, Toggle and Unbind copy the settings in force, alter the copy,
 * pass it to PlayerSettingsService::change and redraw the labels with refresh. Rebinding takes two
 * stages: Rebind notes the action and slot, and update captures the next control pressed. Bindings
 * stay suspended while the panel is enabled, and the message handlers ignore calls until a
 * captured mouse button has been let go. SettingsScreenOpener creates the panel, one copy at a
 * time.
 */
#include "platform/settings/SettingsScreen.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/Input.h"
#include "platform/settings/PlayerSettings.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kLookStep = 0.1f;
constexpr float kVolumeStep = 0.1f;

// Steps of a tenth land on tenths, not on 0.30000001.
float stepped(float value, float step, float lo, float hi) {
    // A value of 0.42 stepped up by 0.1 gives 0.52 and lands on 0.5; a volume of 1 stepped up
    // gives 1.1 and is clamped to 1. Rounding is fixed at tenths, so a step under 0.05 would never
    // move a value off its tenth.
    return std::clamp(std::round((value + step) * 10.0f) / 10.0f, lo, hi);
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string percent(float v) {
    // Rounded, not cut off, so a product just under a whole number still shows that number.
    return fmt::format("{}%", static_cast<int>(std::lround(v * 100)));
}

// Searches depth first, finishing one child's subtree before the next sibling, and the first match
// wins. The starting object itself is not compared.
SceneObject* findNamed(Transform& t, std::string_view name) {
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* c = t.child(i);
        if (c->gameObject().name() == name) return &c->gameObject();
        if (SceneObject* o = findNamed(*c, name)) return o;
    }
    return nullptr;
}

// The window sizes offered, with the current one among them even when it is not a preset.
int sizeIndex(const PlayerSettings& p) {
    // Takes the first preset that covers both dimensions, or the one before it when the match is
    // not exact, so that one step up lands on the covering preset. 1280x720 gives 1; 1300x740 is
    // first covered by 1366x768 at 2 and gives 1; 640x480 gives -1, which the caller must clamp
    // after stepping.
    for (std::size_t i = 0; i < kWindowSizes.size(); ++i)
        if (kWindowSizes[i][0] >= p.windowWidth && kWindowSizes[i][1] >= p.windowHeight)
            return static_cast<int>(i) -
                   (kWindowSizes[i][0] == p.windowWidth && kWindowSizes[i][1] == p.windowHeight
                        ? 0
                        : 1);
    return static_cast<int>(kWindowSizes.size()) - 1;
}
}  // namespace

void SettingsScreen::fitScreen() {
    // The whole reference area inside any window: follow the width on screens narrower than
    // it, the height on wider ones, so the panel never runs off an edge.
    auto* canvas = getComponent<ui::Canvas>();
    // Without a positive reference height the division below has no usable result.
    if (!canvas || canvas->referenceResolution.y <= 0) return;
    const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
    // With a 16:9 reference (1.78), a 4:3 window (1.33) follows the width and a 21:9 one follows
    // the height.
    canvas->matchWidthOrHeight = screenWidth() / screenHeight() < reference ? 0.0f : 1.0f;
}

void SettingsScreen::onEnable() {
    fitScreen();
    Bindings::setSuspended(true);
    // Lets update ignore Escape, B and Start in this frame, so the press that opened the panel
    // does not also close it.
    openedFrame_ = Time::frameCount();
    refresh();
}

void SettingsScreen::onDisable() {
    // Drops a waiting capture, which would otherwise still be pending if the panel were enabled
    // again.
    rebinding_.reset();
    Bindings::setSuspended(false);
}

// Prefers a text on the named object itself, then one among its children. Null when there is
// neither, and setText then does nothing, so a panel may leave out a row.
ui::Text* SettingsScreen::textOf(const std::string& object) {
    SceneObject* o = findNamed(transform(), object);
    if (!o) return nullptr;
    if (auto* t = o->getComponent<ui::Text>()) return t;
    return o->getComponentInChildren<ui::Text>(true);
}

void SettingsScreen::setText(const std::string& object, const std::string& value) {
    if (ui::Text* t = textOf(object)) t->text = value;
}

void SettingsScreen::refresh() {
    const PlayerSettings& p = PlayerSettingsService::current();
    setText("MouseSensitivityValue", fmt::format("{:.1f}", p.look.mouseSensitivity));
    setText("InvertYValue", onOff(p.look.invertY));
    setText("GamepadLookSpeedValue", fmt::format("{:.1f}", p.look.gamepadLookSpeed));
    setText("MasterVolumeValue", percent(p.masterVolume));
    setText("MusicVolumeValue", percent(p.musicVolume));
    setText("EffectsVolumeValue", percent(p.effectsVolume));
    setText("FullscreenValue", onOff(p.fullscreen));
    setText("WindowSizeValue", fmt::format("{}x{}", p.windowWidth, p.windowHeight));
    setText("VSyncValue", onOff(p.vsync));
    // Uses the resolved quality so that auto can show what it stands for, as in "AUTO (LOW)"; a
    // level the player picked shows without the brackets.
    const bool low = PlayerSettingsService::resolvedQuality() == RenderQuality::low();
    const char* level = low ? "LOW" : "HIGH";
    setText("GraphicsQualityValue", p.graphicsQuality == QualityLevel::Auto
                                        ? fmt::format("AUTO ({})", level)
                                        : std::string(level));
    for (int i = 0; i < kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        const std::string name(Bindings::actionName(a));
        const ActionBindings& b = p.bindings[static_cast<std::size_t>(i)];
        std::string first = Bindings::text(b[0]), second = Bindings::text(b[1]);
        // An empty rebinding_ equals no action, so the prompt appears only in the slot waiting for
        // a control.
        if (rebinding_ == a) (rebindSlot_ == 0 ? first : second) = "PRESS A KEY";
        setText("Key" + name + "Value", first.empty() ? "-" : first);
        setText("Key" + name + "Value2", second.empty() ? "-" : second);
    }
}

void SettingsScreen::Adjust(const std::string& what) {
    if (swallowed()) return;
    if (what.size() < 2) return;
    // The last character is the direction and the rest the name: "MusicVolume-" lowers
    // MusicVolume. Any ending other than '-' counts as up, but it is still cut off.
    const float sign = what.back() == '-' ? -1.0f : 1.0f;
    const std::string key = what.substr(0, what.size() - 1);
    PlayerSettings p = PlayerSettingsService::current();
    if (key == "MouseSensitivity") {
        // The limits match the look range load clamps to; a wider range here would be cut back at
        // the next start.
        p.look.mouseSensitivity = stepped(p.look.mouseSensitivity, sign * kLookStep, 0.1f, 5);
    } else if (key == "GamepadLookSpeed") {
        p.look.gamepadLookSpeed = stepped(p.look.gamepadLookSpeed, sign * kLookStep, 0.1f, 5);
    } else if (key == "MasterVolume") {
        p.masterVolume = stepped(p.masterVolume, sign * kVolumeStep, 0, 1);
    } else if (key == "MusicVolume") {
        p.musicVolume = stepped(p.musicVolume, sign * kVolumeStep, 0, 1);
    } else if (key == "EffectsVolume") {
        p.effectsVolume = stepped(p.effectsVolume, sign * kVolumeStep, 0, 1);
    } else if (key == "WindowSize") {
        const int n = static_cast<int>(kWindowSizes.size());
        // Clamped after the step, which covers both ends of the list as well as the -1 sizeIndex
        // can return.
        const int i = std::clamp(sizeIndex(p) + (sign > 0 ? 1 : -1), 0, n - 1);
        p.windowWidth = kWindowSizes[static_cast<std::size_t>(i)][0];
        p.windowHeight = kWindowSizes[static_cast<std::size_t>(i)][1];
    } else if (key == "GraphicsQuality") {
        // Auto, low, high: the stored order.
        const int i = std::clamp(static_cast<int>(p.graphicsQuality) + (sign > 0 ? 1 : -1), 0, 2);
        p.graphicsQuality = static_cast<QualityLevel>(i);
    } else {
        Log::warn("settings screen: nothing to adjust named '{}'", what);
        // Leaves before change, so an unknown name neither applies nor saves anything.
        return;
    }
    PlayerSettingsService::change(p);
    refresh();
}

void SettingsScreen::Toggle(const std::string& what) {
    if (swallowed()) return;
    PlayerSettings p = PlayerSettingsService::current();
    if (what == "InvertY") {
        p.look.invertY = !p.look.invertY;
    } else if (what == "Fullscreen") {
        p.fullscreen = !p.fullscreen;
    } else if (what == "VSync") {
        p.vsync = !p.vsync;
    } else {
        Log::warn("settings screen: nothing to switch named '{}'", what);
        return;
    }
    PlayerSettingsService::change(p);
    refresh();
}

void SettingsScreen::Rebind(const std::string& action) {
    if (swallowed()) return;
    // A trailing '+' means the second slot: "Fire+" selects slot 1 of Fire, "Fire" slot 0.
    const bool second = !action.empty() && action.back() == '+';
    const auto a = Bindings::actionFromName(second ? action.substr(0, action.size() - 1) : action);
    if (!a) {
        Log::warn("settings screen: no action is named '{}'", action);
        return;
    }
    // Settings stay untouched until update captures a control. Another Rebind before then simply
    // moves the wait to the new action and slot.
    rebinding_ = a;
    rebindSlot_ = second ? 1 : 0;
    refresh();
}

void SettingsScreen::Unbind(const std::string& action) {
    if (swallowed()) return;
    const auto a = Bindings::actionFromName(action);
    if (!a) return;
    PlayerSettings p = PlayerSettingsService::current();
    // Empties both slots of the action.
    p.bindings[static_cast<std::size_t>(*a)] = {};
    PlayerSettingsService::change(p);
    refresh();
}

void SettingsScreen::ResetDefaults() {
    if (swallowed()) return;
    rebinding_.reset();
    // A freshly built PlayerSettings resets the volumes, look and display as well as the key
    // bindings.
    PlayerSettingsService::change(PlayerSettings{});
    refresh();
}

void SettingsScreen::Close() {
    if (swallowed()) return;
    rebinding_.reset();
    destroy(gameObject());
}

bool SettingsScreen::swallowed() const {
    if (swallowButton_ < 0) return false;
    const InputState& in = Input::state();
    // The release frame counts too, since that is when the click would arrive.
    return in.buttonHeld(swallowButton_) || in.buttonReleased(swallowButton_);
}

void SettingsScreen::update() {
    fitScreen();
    const InputState& in = Input::state();
    // Runs each frame before anything else reads the button, so the block lifts on the first frame
    // where it is neither held nor just released.
    if (!swallowed()) swallowButton_ = -1;
    // The closing controls are looked at only when no capture is waiting; during one, B or Start
    // can be bound like other controls.
    if (!rebinding_) {
        if (Time::frameCount() != openedFrame_ &&
            (in.pressed(KeyCode::Escape) || in.padPressed(GamepadButton::B) ||
             in.padPressed(GamepadButton::Start)))
            Close();
        return;
    }
    const auto pressed = Bindings::firstPressed(in);
    if (!pressed) return;
    const Action a = *rebinding_;
    // Cleared before the refresh calls below, or the label would keep showing the prompt.
    rebinding_.reset();
    // Escape cancels the capture, except for Pause, which may be bound to it.
    if (*pressed == InputBinding::key(KeyCode::Escape) && a != Action::Pause) {
        refresh();  // cancelled
        return;
    }
    PlayerSettings p = PlayerSettingsService::current();
    ActionBindings& b = p.bindings[static_cast<std::size_t>(a)];
    b[static_cast<std::size_t>(rebindSlot_)] = *pressed;
    // One control, one action: it leaves whatever had it before, and a slot never repeats.
    for (int i = 0; i < kActionCount; ++i) {
        if (static_cast<Action>(i) == a) continue;
        for (InputBinding& other : p.bindings[static_cast<std::size_t>(i)])
            if (other == *pressed) other = {};
    }
    // Pressing the same control for both slots keeps it in the first only.
    if (b[0] == b[1]) b[1] = {};
    // The captured button's release would click whatever is under the pointer.
    if (pressed->device == InputBinding::Device::Mouse) swallowButton_ = pressed->code;
    // Keeps a lone control in the first slot: capturing E into the second slot of an unbound
    // action turns {none, E} into {E, none}.
    if (!b[0].bound()) std::swap(b[0], b[1]);
    PlayerSettingsService::change(p);
    refresh();
}

void SettingsScreenOpener::OpenSettings() {
    if (!screen) {
        Log::error("{}: no settings screen to open", gameObject().name());
        return;
    }
    // One at a time: a second press while it is open does nothing.
    if (SceneObject::find(screen->name() + "(Clone)")) return;
    instantiate(*screen);
}
