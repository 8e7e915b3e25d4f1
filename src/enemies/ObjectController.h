#pragma once
// A button handler that shows one group of scene objects and hides another.
#include "platform/core/Behaviour.h"

#include <vector>

class ObjectController : public Behaviour {
public:
    std::vector<Ref<SceneObject>> ShowObject;
    std::vector<Ref<SceneObject>> DestoryObject;

    template <class V>
    void describe(V& v) {
        v("ShowObject", ShowObject);
        v("DestoryObject", DestoryObject);
    }

    void WaponShop();
};
