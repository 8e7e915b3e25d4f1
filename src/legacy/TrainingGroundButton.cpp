/*
 * A message starts a routine that waits out the pause and then loads the scene; loading_ stays set
 * after the first call, so further clicks start nothing.
 */
#include "legacy/TrainingGroundButton.h"

#include "menus/MenuShared.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

void TrainingGroundButton::OpenTrainingGround() {
    if (loading_) return;
    loading_ = true;
    startRoutine(Load());
}

Routine TrainingGroundButton::Load() {
    co_await menus::busyPause();
    SceneManager::loadScene(sceneName);
}

REGISTER_COMPONENT(TrainingGroundButton);
REGISTER_MESSAGE(TrainingGroundButton, OpenTrainingGround);
