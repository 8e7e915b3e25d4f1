#pragma once
// A simple wandering enemy: runs to random points of the field while its Status is alive.
#include "combat/Status.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

class Enemy : public Behaviour {
public:
    Ref<Transform> Myself;                                  // whose animation plays
    float Speed = 3;                                        // world units per second
    std::vector<std::shared_ptr<AudioClip>> footstepSound;  // not played
    Vector3 targetPosition;
    int timethink = 0;  // frames until the next target
    Ref<Status> status;

    template <class V>
    void describe(V& v) {
        v("Myself", Myself);
        v("Speed", Speed);
        v("footstepSound", footstepSound);
        v("targetPosition", targetPosition);
        v("timethink", timethink);
        v("status", status);
    }

protected:
    void onStart() override;
    void update() override;

private:
    void run();
};
