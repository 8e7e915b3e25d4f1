/*
 * Relays animation clip events to the main menu, which it finds by object name and then remembers;
 * an event that finds no menu is dropped.
 */
#include "menus/MainMenuAnimController.h"

#include "menus/MainMenu.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"

void MainMenuAnimController::onStart() {
    menu();
}

// A clip may raise its event in the panel's first frame, before onStart.
MainMenu* MainMenuAnimController::menu() {
    // Tested on every call, so a failed search is repeated at the next event.
    if (!mainMenu) {
        if (SceneObject* obj = SceneObject::find("MainMenu(Clone)"))
            mainMenu = obj->getComponent<MainMenu>();
    }
    return mainMenu.get();
}
CONTENT_LOOKUP(MainMenuAnimController, "MainMenu(Clone)", MainMenu);

void MainMenuAnimController::AnimEvent(const std::string& eventName) {
    if (MainMenu* m = menu()) m->AnimEvent(eventName);
}

REGISTER_COMPONENT(MainMenuAnimController);
REGISTER_MESSAGE(MainMenuAnimController, AnimEvent);
