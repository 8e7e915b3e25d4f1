#pragma once
// Hit points of a target: a hit sound on every hit, the death effect and removal at zero.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <vector>

class DamageManager : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> hitsound;
    Ref<SceneObject> effect;
    int HP = 100;

    template <class V>
    void describe(V& v) {
        v("hitsound", hitsound);
        v("effect", effect);
        v("HP", HP);
    }

    void ApplyDamage(float damage);

private:
    void Dead();
};
