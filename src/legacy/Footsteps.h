#pragma once
// Footstep sounds by surface: whenever the object moved sideways and its source is quiet, one
// clip of the ground's list plays, louder the faster a character controller goes.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioSource;
class CharacterController;

class Footsteps : public Behaviour {
public:
    using Clips = std::vector<std::shared_ptr<AudioClip>>;

    Ref<AudioSource> footAudioSource;
    Clips woodSteps;
    Clips metalSteps;
    Clips concreteSteps;
    Clips sandSteps;
    std::uint32_t hitLayer = 0;

    template <class V>
    void describe(V& v) {
        v("footAudioSource", footAudioSource);
        v("woodSteps", woodSteps);
        v("metalSteps", metalSteps);
        v("concreteSteps", concreteSteps);
        v("sandSteps", sandSteps);
        v("hitLayer", hitLayer);
    }

    // The last ground tag seen, in lower case; empty before the first probe or off the ground.
    const std::string& groundTag() const { return cTag; }

protected:
    void onStart() override;
    void update() override;

private:
    std::shared_ptr<AudioClip> GetClip();

    CharacterController* cc = nullptr;
    Transform* t = nullptr;
    std::string cTag;
    float volume = 1;
    Vector3 lastPositon;
    Vector3 currentPosition;
};
