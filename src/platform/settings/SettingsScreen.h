#pragma once
// The desktop settings screen (content/ui/SettingsScreen.json): look, sound, display and key
// bindings. Every change applies at once and is saved; "Reset to defaults" puts everything back.
// While it is open the game's actions and back key are held off, so Escape closes this screen
// only. A rebind waits for the next key, mouse button or wheel step (Escape cancels, except for
// the pause action, which takes it).
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Bindings.h"

#include <optional>
#include <string>

namespace ui {
class Text;
}

class SettingsScreen : public Behaviour {
public:
    // Button methods (content binds them by name).
    // "MouseSensitivity+", "MusicVolume-", "WindowSize+" ...: one step up or down.
    void Adjust(const std::string& what);
    // "InvertY", "Fullscreen", "VSync".
    void Toggle(const std::string& what);
    // An action's name: the next control pressed becomes its first binding; "+" after the name
    // ("Scope+") sets its second.
    void Rebind(const std::string& action);
    // Takes the action's bindings away ("Scope").
    void Unbind(const std::string& action);
    void ResetDefaults();
    void Close();

    // What it is waiting to rebind, if anything.
    std::optional<Action> rebinding() const { return rebinding_; }
    // Every value shown, refreshed from the settings in force.
    void refresh();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void setText(const std::string& object, const std::string& value);
    ui::Text* textOf(const std::string& object);

    bool swallowed() const;
    void fitScreen();

    std::optional<Action> rebinding_;
    int swallowButton_ = -1;  // a mouse button just bound, until it is let go
    int rebindSlot_ = 0;
    std::int64_t openedFrame_ = -1;
};

// On a button of a menu: opens the settings screen over everything.
class SettingsScreenOpener : public Behaviour {
public:
    Ref<SceneObject> screen;  // the screen's template

    template <class V>
    void describe(V& v) {
        v("screen", screen);
    }

    void OpenSettings();
};
