#pragma once
// The mission controller as the vehicles see it. It lives above them (GamePlay, in state/), and
// the player's helicopter needs of it only the audio source that plays the pickup sounds.
#include "platform/core/Behaviour.h"

class AudioSource;

class PickupSoundHolder : public Behaviour {
public:
    virtual AudioSource* pickupSound() const = 0;
    virtual void setPickupSound(AudioSource* kit) = 0;
};
