#pragma once
// The mission grid: one button per mission, open up to the highest unlocked one. Choosing a
// mission stores it and opens its briefing.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

class LevelSelector : public Behaviour {
public:
    Ref<SceneObject> DaliogContinuBtn;
    Ref<SceneObject> MissionRewardPannel;  // the mission briefing
    Ref<SceneObject> gunMenu;              // the weapon shop
    std::shared_ptr<AudioClip> audioClip;
    std::shared_ptr<Texture> play;
    std::shared_ptr<Texture> lockImg;
    std::vector<Ref<ui::Button>> levelBtns;  // button i opens mission i + 1
    std::vector<Ref<ui::Image>> levelImg;

    // Run time.
    Ref<AudioSource> source;  // of "MainMenu(Clone)"

    template <class V>
    void describe(V& v) {
        v("DaliogContinuBtn", DaliogContinuBtn);
        v("MissionRewardPannel", MissionRewardPannel);
        v("gunMenu", gunMenu);
        v("audioClip", audioClip);
        v("play", play);
        v("lockImg", lockImg);
        v("levelBtns", levelBtns);
        v("levelImg", levelImg);
        v("source", source);
    }

    void loadLevel(int level);

protected:
    void onStart() override;
};
