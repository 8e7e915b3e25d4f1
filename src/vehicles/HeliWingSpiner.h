#pragma once
// Turns a helicopter model's main rotor.
#include "platform/core/Behaviour.h"

class HeliWingSpiner : public Behaviour {
public:
    Ref<SceneObject> topfan;
    Ref<SceneObject> backFan;  // not turned
    float wingsSpeed = 1000;   // degrees per second

    template <class V>
    void describe(V& v) {
        v("topfan", topfan);
        v("backFan", backFan);
        v("wingsSpeed", wingsSpeed);
    }

protected:
    void update() override;
};
