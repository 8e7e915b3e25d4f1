/*
 * Draws the picture as one button, sized anew from the screen on each call; a press shows the busy
 * indicator, then loads the menu.
 */
#include "state/FinalScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"

void FinalScene::onGui() {
    if (gui::button(Rect(0, 0, screenWidth(), screenHeight()), GuiContent(texBg))) {
        BusyIndicator::show(BusySize::Large);
        SceneManager::loadScene("Menu");
    }
}

REGISTER_COMPONENT(FinalScene);
