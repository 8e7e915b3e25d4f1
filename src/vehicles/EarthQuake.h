#pragma once
// Shakes a camera: every frame its local position is a random point within shakeAmount.
#include "platform/core/Behaviour.h"

class Camera;

class EarthQuake : public Behaviour {
public:
    Ref<Camera> camera;
    float shakeAmount = 0.7f;

    template <class V>
    void describe(V& v) {
        v("camera", camera);
        v("shakeAmount", shakeAmount);
    }

protected:
    void update() override;
};
