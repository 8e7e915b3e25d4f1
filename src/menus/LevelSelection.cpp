/*
 * Passes button messages on to the SceneLevelHandler. Both button methods take the same path:
 * findParts fills missing links, click plays the sound, and the handler, if there is one, gets the
 * name.
 */
#include "menus/LevelSelection.h"

#include "menus/MenuShared.h"
#include "menus/SceneLevelHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"

void LevelSelection::onStart() {
    findParts();
}

void LevelSelection::findParts() {
    // Links already set are kept and only empty ones searched for, so calling this before each
    // click is cheap once both are found.
    if (!sceneLevelHandler)
        if (SceneObject* screen = SceneObject::find("MainScreen"))
            sceneLevelHandler = screen->getComponent<SceneLevelHandler>();
    if (!audioSource)
        if (SceneObject* camera = SceneObject::find("Main Camera"))
            audioSource = camera->getComponent<AudioSource>();
}
CONTENT_LOOKUP(LevelSelection, "MainScreen", SceneLevelHandler);
CONTENT_LOOKUP(LevelSelection, "Main Camera", AudioSource);

void LevelSelection::click() {
    menus::playClick(audioSource.get(), audioClip);
}

void LevelSelection::menuMissionBtnClick(const std::string& name) {
    findParts();
    click();
    // Without a handler the click is still heard, but the name goes nowhere.
    if (SceneLevelHandler* handler = sceneLevelHandler.get()) handler->MissionSelect(name);
}

void LevelSelection::menuEXitBtnClicked(const std::string& name) {
    findParts();
    click();
    if (SceneLevelHandler* handler = sceneLevelHandler.get()) handler->ExitMenuClick(name);
}

REGISTER_COMPONENT(LevelSelection);
REGISTER_MESSAGE(LevelSelection, menuMissionBtnClick);
REGISTER_MESSAGE(LevelSelection, menuEXitBtnClicked);
