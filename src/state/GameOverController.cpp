#include "state/GameOverController.h"

#include "platform/gui/UiGraphics.h"
#include "state/Global.h"

void GameOverController::onCreate() {
    if (!gameOverText) return;  // a screen without a title line
    gameOverText->text = Global::heliFuel > 0 ? "GAME OVER" : "FULE OVER";
}

REGISTER_COMPONENT(GameOverController);
