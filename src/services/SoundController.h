#pragma once
// The sound switch behind the settings screens' sound buttons: mutes or unmutes the whole game
// at once and keeps the choice for the next start.
#include "platform/audio/AudioListener.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class SoundController : public Behaviour {
public:
    Ref<AudioListener> audio;

    template <class V>
    void describe(V& v) {
        v("audio", audio);
    }

    void audioStop();
    void audioPlay();
};
