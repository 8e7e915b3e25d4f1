/*
 * Forwards a button's name to the main menu's ButtonClicked, finding the menu by object name and
 * dropping the press when there is none.
 */
#include "menus/MainMenuBtnClick.h"

#include "menus/MainMenu.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"

void MainMenuBtnClick::onStart() {
    // Fills the remembered reference early, so the first press normally needs no search.
    menu();
}

MainMenu* MainMenuBtnClick::menu() {
    if (!mainMenu) {
        if (SceneObject* obj = SceneObject::find("MainMenu(Clone)"))
            mainMenu = obj->getComponent<MainMenu>();
    }
    return mainMenu.get();
}
CONTENT_LOOKUP(MainMenuBtnClick, "MainMenu(Clone)", MainMenu);

void MainMenuBtnClick::BtnClicked(const std::string& btnName) {
    if (MainMenu* m = menu()) m->ButtonClicked(btnName);
}

REGISTER_COMPONENT(MainMenuBtnClick);
REGISTER_MESSAGE(MainMenuBtnClick, BtnClicked);
