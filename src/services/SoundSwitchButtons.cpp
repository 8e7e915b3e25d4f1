#include "services/SoundSwitchButtons.h"

#include "platform/core/ComponentType.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"

void SoundSwitchButtons::show() {
    // Read as the mission's set-up and resume read it; the listener's volume says nothing while
    // the game is paused, which mutes it.
    const bool on = SecurePrefs::GetString("MusicOn", "true", Global::PASSWORD) != "false";
    if (soundOnButton && soundOnButton->activeSelf() != on) soundOnButton->setActive(on);
    if (soundOffButton && soundOffButton->activeSelf() == on) soundOffButton->setActive(!on);
}

REGISTER_COMPONENT(SoundSwitchButtons);
