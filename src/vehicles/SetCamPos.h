#pragma once
// Tells the water's material where the camera is (its shading depends on the view).
#include "platform/core/Behaviour.h"

class SetCamPos : public Behaviour {
public:
    Ref<SceneObject> waterBody;  // empty: the object named "WaterBody"

    template <class V>
    void describe(V& v) {
        v("waterBody", waterBody);
    }

protected:
    void onStart() override;
    void update() override;
};
