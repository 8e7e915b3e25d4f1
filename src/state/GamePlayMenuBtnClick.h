#pragma once
// Sits on the overlays: passes their buttons and animation events on to the mission
// controller on the object named "GamePlay".
#include "platform/core/Behaviour.h"

#include <string>

class GamePlay;

class GamePlayMenuBtnClick : public Behaviour {
public:
    Ref<GamePlay> gamePlay;

    template <class V>
    void describe(V& v) {
        v("gamePlay", gamePlay);
    }

    void BtnClicked(const std::string& btnName);
    void AnEvent(const std::string& eventName);

protected:
    void onStart() override;

private:
    GamePlay* controller();
};
