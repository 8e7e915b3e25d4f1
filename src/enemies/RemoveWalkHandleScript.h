#pragma once
// Stops a walker: whatever enters or touches this object loses its route walker.
#include "platform/core/Behaviour.h"

class RemoveWalkHandleScript : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
};
