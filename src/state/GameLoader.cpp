/*
 * Keeps the screen awake and, a tenth of a second after the start, reads the stored level and
 * begins a routine that shows a busy indicator for half a second before loading it.
 */
#include "state/GameLoader.h"

#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/Global.h"
#include "state/StoredValues.h"

void GameLoader::onCreate() {
    Screen::setSleepTimeout(Screen::SleepTimeout::NeverSleep);
}

void GameLoader::onStart() {
    invoke(&GameLoader::LoadCurrentScene, 0.1f);
}

void GameLoader::LoadCurrentScene() {
    startRoutine(Load(stored::selectedLevel.get()));
}

Routine GameLoader::Load(int level) {
    BusyIndicator::show(BusySize::Small);
    co_await WaitForSeconds{0.5f};
    Global::LoadScene(level);
}

REGISTER_COMPONENT(GameLoader);
