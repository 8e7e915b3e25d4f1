#pragma once
// A blast: on its first frame it pushes every rigid body within its radius away from itself.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <vector>

class Explosion : public Behaviour {
public:
    int Force = 0;
    int Radius = 0;
    std::vector<std::shared_ptr<AudioClip>> Sounds;

    template <class V>
    void describe(V& v) {
        v("Force", Force);
        v("Radius", Radius);
        v("Sounds", Sounds);
    }

protected:
    void onStart() override;
};
