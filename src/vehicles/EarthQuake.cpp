/*
 * Each frame replaces the camera's local position outright, so offsets never accumulate; without a
 * camera nothing happens.
 */
#include "vehicles/EarthQuake.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

void EarthQuake::update() {
    if (Camera* cam = camera.get())
        cam->transform().setLocalPosition(Random::insideUnitSphere() * shakeAmount);
}

REGISTER_COMPONENT(EarthQuake);
