/*
 * Turns, then moves its object each frame by axis value times rate times frame time, so full
 * Vertical at speed 20 covers 10 units in half a second.
 */
#include "legacy/Carmover.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void Carmover::update() {
    const float dt = Time::deltaTime();
    transform().rotate(Vector3{0, Input::getAxis("Horizontal") * turnspeed * dt, 0});
    transform().translate(Vector3::forward() * (Input::getAxis("Vertical") * speed * dt));
}

REGISTER_COMPONENT(Carmover);
