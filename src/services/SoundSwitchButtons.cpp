#include "services/SoundSwitchButtons.h"

#include "platform/core/ComponentType.h"
#include "state/StoredValues.h"

void SoundSwitchButtons::show() {
    // Read as the mission's set-up and resume read it; the listener's volume says nothing while
    // the game is paused, which mutes it.
    const bool on = stored::musicOn.get();
    if (soundOnButton && soundOnButton->activeSelf() != on) soundOnButton->setActive(on);
    if (soundOffButton && soundOffButton->activeSelf() == on) soundOffButton->setActive(!on);
}

REGISTER_COMPONENT(SoundSwitchButtons);
