#include "state/ReloadCurrentLevel.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "state/StoredValues.h"

#include <algorithm>

namespace {
// The fade brings the sound back as far as the player's sound switch allows: with the sound
// off it stays off.
float chosenVolume() {
    return stored::musicVolume();
}
}  // namespace

void ReloadCurrentLevel::onStart() {
    startRoutine(WaitBeforeFade());
}

Routine ReloadCurrentLevel::WaitBeforeFade() {
    co_await WaitForSeconds{secBeforeFade};
    fadeIn = true;
}

void ReloadCurrentLevel::update() {
    if (fadeIn) {
        if (time < fadeTime) time += Time::deltaTime();
        // A zero-length fade is complete at once rather than a division by zero.
        tempTime = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
        AudioListener::volume = tempTime * chosenVolume();
    }
    if (tempTime >= 1) SceneManager::loadScene(SceneManager::activeSceneIndex());
}

REGISTER_COMPONENT(ReloadCurrentLevel);
