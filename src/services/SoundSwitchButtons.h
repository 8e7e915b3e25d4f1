#pragma once
// Shows a settings screen's sound button for the setting as stored: the "on" button while the
// sound is on (pressing it turns the sound off), the "off" button while it is off.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class SoundSwitchButtons : public Behaviour {
public:
    Ref<SceneObject> soundOnButton;
    Ref<SceneObject> soundOffButton;

    template <class V>
    void describe(V& v) {
        v("soundOnButton", soundOnButton);
        v("soundOffButton", soundOffButton);
    }

protected:
    void onEnable() override { show(); }
    void update() override { show(); }

private:
    void show();
};
