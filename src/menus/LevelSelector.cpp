/*
 * At start, opens the level buttons up to the stored unlock count and sets their pictures;
 * loadLevel then stores the chosen level and swaps this panel for the reward panel.
 */
#include "menus/LevelSelector.h"

#include "menus/MenuShared.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "state/StoredValues.h"

void LevelSelector::onStart() {
    source = menus::menuAudioSource();
    const int unlocked = stored::missionUnlock.get();
    for (std::size_t i = 0; i < levelBtns.size(); ++i) {
        // With 3 unlocked, indexes 0 to 2 are open and 3 is locked.
        const bool open = static_cast<int>(i) <= unlocked - 1;
        if (levelBtns[i]) levelBtns[i]->interactable = open;
        // The picture list may be shorter than the button list or have gaps.
        if (i < levelImg.size() && levelImg[i]) levelImg[i]->texture = open ? play : lockImg;
    }
}

void LevelSelector::loadLevel(int level) {
    stored::selectedLevel.set(level);
    saveStore();
    if (!source) source = menus::menuAudioSource();
    menus::playClick(source.get(), audioClip);
    menus::hide(DaliogContinuBtn);
    menus::hide(gunMenu);
    menus::show(MissionRewardPannel);
    gameObject().setActive(false);
}
// menuAudioSource finds the menu by name.
CONTENT_LOOKUP(LevelSelector, "MainMenu(Clone)", AudioSource);

REGISTER_COMPONENT(LevelSelector);
REGISTER_MESSAGE(LevelSelector, loadLevel);
