#pragma once
// The mission's ambience loop on the object's audio source, and the attack clip over it once
// the player has fired.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <vector>

class BgSound : public Behaviour {
public:
    int selectedLevel = 1;
    // [0] the ambience loop, [2] the attack clip.
    std::vector<std::shared_ptr<AudioClip>> audioClip;
    Ref<SceneObject> Player;  // found at start by its name
    bool isAttackSoundPlay = false;

    template <class V>
    void describe(V& v) {
        v("selectedLevel", selectedLevel);
        v("audioClip", audioClip);
        v("Player", Player);
        v("isAttackSoundPlay", isAttackSoundPlay);
    }

protected:
    void onStart() override;
    void update() override;
};
