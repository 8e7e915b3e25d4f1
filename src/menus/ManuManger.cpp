/*
 * Chooses between menu and mission while the scene is being created, by the global restartLevel
 * flag. The shop's PlayBtn raises that flag before it loads a scene, and calls gamePlayActive
 * directly when the right scene is already open.
 */
#include "menus/ManuManger.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/sdk/Social.h"
#include "state/Global.h"
#include "state/StoredValues.h"

void ManuManger::onCreate() {
    AudioListener::volume = stored::musicVolume();
    // Globals outlive a scene, so the last mission's results are cleared here.
    Global::isPause = false;
    Global::isGameOver = false;
    Global::isSuccess = false;
    if (Global::restartLevel) {
        // Used up at once: the next scene opens the menu unless the flag is raised again.
        Global::restartLevel = false;
        Global::ismainMenu = false;
        gamePlayActive();
        return;
    }
    Global::ismainMenu = true;
    if (MainMenu) instantiate(*MainMenu, transform().position(), Quaternion::identity());
}

void ManuManger::onStart() {
    Social::init();
    Social::logAppEvent("fb_mobile_achievement_unlocked", "fb_description", "Game start");
}

void ManuManger::gamePlayActive() {
    Global::ismainMenu = false;
    if (levelHandler) levelHandler->setActive(true);
    if (gamePlay) gamePlay->setActive(true);
    if (levelhandlerScript) levelhandlerScript->setEnabled(true);
}

REGISTER_COMPONENT(ManuManger);
REGISTER_MESSAGE(ManuManger, gamePlayActive);
