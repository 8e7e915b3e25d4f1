/*
 * Adds 15 degrees per update, so 24 updates make one turn.
 */
#include "vehicles/Self_Ghumo.h"

#include "platform/core/ComponentType.h"

namespace {
constexpr float kDegreesPerFrame = 15;
}

void Self_Ghumo::update() {
    transform().rotate(Vector3{0, 0, kDegreesPerFrame});
}

REGISTER_COMPONENT(Self_Ghumo);
