#pragma once
// Keyboard walking and jumping of a character controller: W/S forward and back, A/D sideways,
// left Shift runs, Space jumps; in the air only W still pushes.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class CharacterController;

class CharacterMovement : public Behaviour {
public:
    float speed = 7;
    float gravity = 10;

    template <class V>
    void describe(V& v) {
        v("speed", speed);
        v("gravity", gravity);
    }

    Vector3 verticalVelocity() const { return moveDirection; }

protected:
    void onStart() override;
    void update() override;

private:
    CharacterController* controller = nullptr;
    Vector3 moveDirection;
};
