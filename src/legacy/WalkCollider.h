#pragma once
// A splash where the walker steps into water.
#include "platform/core/Behaviour.h"

class WalkCollider : public Behaviour {
public:
    Ref<SceneObject> waterWalkParticles;

    template <class V>
    void describe(V& v) {
        v("waterWalkParticles", waterWalkParticles);
    }

protected:
    void onTriggerEnter(Collider& other) override;
};
