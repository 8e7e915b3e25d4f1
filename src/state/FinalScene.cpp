#include "state/FinalScene.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"
#include "state/StoredValues.h"

void FinalScene::onGui() {
    if (gui::button(Rect(0, 0, screenWidth(), screenHeight()), GuiContent(texBg))) {
        BusyIndicator::show(BusySize::Large);
        // A fade of this scene may be half done: the menu gets the sound the player chose.
        AudioListener::volume = stored::musicVolume();
        SceneManager::loadScene("Menu");
    }
}

REGISTER_COMPONENT(FinalScene);
