#pragma once
// The help panel's way into the training ground: the busy pause, then the scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

#include <string>

class TrainingGroundButton : public Behaviour {
public:
    std::string sceneName = "TrainingGround";

    template <class V>
    void describe(V& v) {
        v("sceneName", sceneName);
    }

    void OpenTrainingGround();

private:
    Routine Load();
    bool loading_ = false;
};
