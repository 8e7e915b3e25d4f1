/*
 * Scales the yaw step by frame time, so speed ignores frame rate.
 */
#include "vehicles/RotateObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"

void RotateObject::update() {
    transform().rotate(Vector3{0, rotationSpeed * Time::deltaTime(), 0});
}

REGISTER_COMPONENT(RotateObject);
