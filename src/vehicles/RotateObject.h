#pragma once
// Turns its object steadily about its own vertical axis.
#include "platform/core/Behaviour.h"

class RotateObject : public Behaviour {
public:
    float rotationSpeed = 20;  // degrees per second

    template <class V>
    void describe(V& v) {
        v("rotationSpeed", rotationSpeed);
    }

protected:
    void update() override;
};
