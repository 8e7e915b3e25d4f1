#pragma once
// Keeps a prop (a crate, a buoy) riding the animated water surface and rocks it gently.
#include "platform/core/Behaviour.h"

class Float : public Behaviour {
public:
    Ref<SceneObject> waterBody;  // empty: the object named "WaterBody"
    float offset = 0;            // height above the wave surface
    float randomRotationFactor = 4;

    template <class V>
    void describe(V& v) {
        v("waterBody", waterBody);
        v("offset", offset);
        v("randomRotationFactor", randomRotationFactor);
    }

protected:
    void onStart() override;
    void update() override;
};
