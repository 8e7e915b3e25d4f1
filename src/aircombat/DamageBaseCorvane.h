#pragma once
// Base of every projectile's hit handler: whom it counts as the player, what it leaves where it
// strikes, and who fired it.
#include "platform/core/Behaviour.h"

#include <string>

class DamageBaseCorvane : public Behaviour {
public:
    std::string playerTag = "Player";
    Ref<SceneObject> Effect;
    float LifeTimeEffect = 3;
    Ref<SceneObject> Owner;

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
        v("Effect", Effect);
        v("LifeTimeEffect", LifeTimeEffect);
        v("Owner", Owner);
    }
};
