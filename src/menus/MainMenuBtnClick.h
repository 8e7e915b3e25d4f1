#pragma once
// Sits on the main menu's buttons: passes their names on to the menu of "MainMenu(Clone)".
// A button may be pressed in its first frame, before onStart.
#include "platform/core/Behaviour.h"

#include <string>

class MainMenu;

class MainMenuBtnClick : public Behaviour {
public:
    Ref<MainMenu> mainMenu;

    template <class V>
    void describe(V& v) {
        v("mainMenu", mainMenu);
    }

    void BtnClicked(const std::string& btnName);

protected:
    void onStart() override;

private:
    MainMenu* menu();
};
