#pragma once
// A burst of debris: on its first frame it throws out randomly placed, scaled and pushed copies
// of one piece, each removed after a while.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

class ExplosionObject : public Behaviour {
public:
    Vector3 Force;
    Ref<SceneObject> Objcet;
    int Num = 0;
    int Scale = 20;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    float LifeTimeObject = 2;

    template <class V>
    void describe(V& v) {
        v("Force", Force);
        v("Objcet", Objcet);
        v("Num", Num);
        v("Scale", Scale);
        v("Sounds", Sounds);
        v("LifeTimeObject", LifeTimeObject);
    }

protected:
    void onStart() override;
};
