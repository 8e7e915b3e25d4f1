#pragma once
// Now and then during a mission, a random music cue on the object's audio source: never over a
// cue still playing, and not while the mission is paused, won or lost.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <vector>

class BackgroundMusic : public Behaviour {
public:
    float soundTimeMin = 18;
    float soundTimeMax = 50;
    std::vector<std::shared_ptr<AudioClip>> bg;

    template <class V>
    void describe(V& v) {
        v("soundTimeMin", soundTimeMin);
        v("soundTimeMax", soundTimeMax);
        v("bg", bg);
    }

    // The timer's tick.
    void PlayMusic();

protected:
    void onStart() override;
};
