#pragma once
// Drives its object with the steering axes: Horizontal turns it, Vertical moves it forward.
#include "platform/core/Behaviour.h"

class Carmover : public Behaviour {
public:
    float speed = 20;
    float turnspeed = 100;

    template <class V>
    void describe(V& v) {
        v("speed", speed);
        v("turnspeed", turnspeed);
    }

protected:
    void update() override;
};
