/*
 * Each switch sets the listener component, the stored choice and the global volume together, so
 * the three agree after either call.
 */
#include "services/SoundController.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "state/GameEntries.h"
#include "state/StoredValues.h"

namespace {
void store(bool on) {
    stored::musicOn.set(on);
    saveStore();
}
}  // namespace

void SoundController::audioStop() {
    if (audio) audio->setEnabled(false);
    store(false);
    // Volume is static, so the mute takes hold even when audio is not set.
    AudioListener::volume = 0;
    Log::info("sound off");
}

void SoundController::audioPlay() {
    if (audio) audio->setEnabled(true);
    store(true);
    AudioListener::volume = 1;
    Log::info("sound on");
}

REGISTER_COMPONENT(SoundController);
REGISTER_MESSAGE(SoundController, audioStop);
REGISTER_MESSAGE(SoundController, audioPlay);
