#pragma once
// Spins an aircraft's two propellers about their own axes.
#include "platform/core/Behaviour.h"

class AirCraftFans : public Behaviour {
public:
    Ref<Transform> fan1;
    Ref<Transform> fan2;
    float speed = 1000;  // degrees per second

    template <class V>
    void describe(V& v) {
        v("fan1", fan1);
        v("fan2", fan2);
        v("speed", speed);
    }

protected:
    void update() override;
};
