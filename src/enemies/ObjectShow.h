#pragma once
// Reveals a group of scene objects when the tagged object enters its trigger.
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

class ObjectShow : public Behaviour {
public:
    std::string playerTag = "Heli";
    std::vector<Ref<SceneObject>> objects;

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
        v("objects", objects);
    }

    void ShowObject();

protected:
    void onTriggerEnter(Collider& other) override;
};
