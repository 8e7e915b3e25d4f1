/*
 * Moves a character controller in two parts each frame: first the vertical speed kept in
 * moveDirection, then a walking step from the keys. The vertical move comes first, so the ground
 * test that picks between walking, jumping and air control follows it. Without a controller
 * nothing happens.
 */
#include "legacy/CharacterMovement.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

#include <algorithm>

void CharacterMovement::onStart() {
    controller = getComponent<CharacterController>();
}

void CharacterMovement::update() {
    if (!controller) return;
    const float dt = Time::deltaTime();
    // The fall speed stops growing at gravity: the last step lands on it exactly, so rounding
    // in the sum of steps cannot carry it one step past.
    if (moveDirection.y > -gravity)
        moveDirection.y = std::max(moveDirection.y - gravity * dt, -gravity);
    controller->move(moveDirection * dt);

    const Transform& t = transform();
    const float run = Input::getKey(KeyCode::LeftShift) ? 2.0f : 1.0f;
    if (controller->isGrounded()) {
        if (Input::getKeyDown(KeyCode::Space)) {
            // Takes effect in the next frame's move; at 7 with gravity 10 the rise lasts about 0.7
            // seconds.
            moveDirection.y = speed;
            return;
        }
        const Vector3 left = -t.right();
        Vector3 move;
        // One direction wins, in the order W, S, A, D, so W with D goes straight ahead.
        if (Input::getKey(KeyCode::W))
            move = t.forward() * speed;
        else if (Input::getKey(KeyCode::S))
            move = t.forward() * -speed;
        else if (Input::getKey(KeyCode::A))
            move = left * speed;
        else if (Input::getKey(KeyCode::D))
            move = left * -speed;
        else
            return;
        // Passed as a speed, without dt, whereas move() gets the distance for this frame.
        controller->simpleMove(move * run);
    } else if (Input::getKey(KeyCode::W)) {
        controller->move(t.forward() * (dt * speed * run));
    }
}

REGISTER_COMPONENT(CharacterMovement);
