#pragma once
// The end of a route: reaching it wins the mission.
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;

class EndPoint : public Behaviour {
public:
    std::string targetTag = "Player";
    std::vector<std::shared_ptr<AudioClip>> soundOnGameEnd;

    template <class V>
    void describe(V& v) {
        v("targetTag", targetTag);
        v("soundOnGameEnd", soundOnGameEnd);
    }

protected:
    void onTriggerEnter(Collider& other) override;
};
