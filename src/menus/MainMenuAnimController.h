#pragma once
// Sits on the main menu's animated panels: passes the clips' events on to the menu of
// "MainMenu(Clone)". The weapon shop also sends its upgrade flash through it.
#include "platform/core/Behaviour.h"

#include <string>

class MainMenu;

class MainMenuAnimController : public Behaviour {
public:
    Ref<MainMenu> mainMenu;

    template <class V>
    void describe(V& v) {
        v("mainMenu", mainMenu);
    }

    void AnimEvent(const std::string& eventName);

protected:
    void onStart() override;

private:
    MainMenu* menu();
};
