#pragma once
// What launchers and the projectiles they fire share: who shot, at what, and which tags count
// as targets. A launcher hands its values down to every clone it fires.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

class WeaponBaseCorvane : public Behaviour {
public:
    Ref<SceneObject> Owner;
    Ref<SceneObject> Target;
    std::vector<std::string> TargetTag{"Enemy"};
    bool RigidbodyProjectile = false;
    Vector3 TorqueSpeedAxis;
    Ref<SceneObject> TorqueObject;

    template <class V>
    void describe(V& v) {
        v("Owner", Owner);
        v("Target", Target);
        v("TargetTag", TargetTag);
        v("RigidbodyProjectile", RigidbodyProjectile);
        v("TorqueSpeedAxis", TorqueSpeedAxis);
        v("TorqueObject", TorqueObject);
    }
};
