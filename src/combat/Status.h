#pragma once
// Health of everything the player can kill. For now only its class-wide death notice; the
// hit-zone health and death handling grow here.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

#include <string>

class Status : public Behaviour {
public:
    // Raised at a death: hit point, the dead object's tag, its root object.
    static inline Event<Vector3, std::string, SceneObject*> OnDead;
};
