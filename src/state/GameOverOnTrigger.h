#pragma once
// Loses the mission when an aircraft touches the object this sits on.
#include "platform/core/Behaviour.h"

class GameOverOnTrigger : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
};
