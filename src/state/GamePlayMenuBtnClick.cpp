#include "state/GamePlayMenuBtnClick.h"

#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "state/GamePlay.h"

void GamePlayMenuBtnClick::onStart() {
    controller();
}

// An animation event may arrive in the overlay's first frame, before onStart.
GamePlay* GamePlayMenuBtnClick::controller() {
    if (!gamePlay) {
        if (SceneObject* obj = SceneObject::find("GamePlay"))
            gamePlay = obj->getComponent<GamePlay>();
    }
    return gamePlay.get();
}
CONTENT_LOOKUP(GamePlayMenuBtnClick, "GamePlay", GamePlay);

void GamePlayMenuBtnClick::BtnClicked(const std::string& btnName) {
    // Without a controller the click is dropped.
    if (GamePlay* gp = controller()) gp->ButtonClicked(btnName);
}

void GamePlayMenuBtnClick::AnEvent(const std::string& eventName) {
    if (GamePlay* gp = controller()) gp->AnimEvent(eventName);
}

REGISTER_COMPONENT(GamePlayMenuBtnClick);
REGISTER_MESSAGE(GamePlayMenuBtnClick, BtnClicked);
REGISTER_MESSAGE(GamePlayMenuBtnClick, AnEvent);
