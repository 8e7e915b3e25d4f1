/*
 * Spins topfan by wingsSpeed scaled with frame time; with topfan empty, update does nothing.
 */
#include "vehicles/HeliWingSpiner.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"

void HeliWingSpiner::update() {
    if (SceneObject* top = topfan.get())
        top->transform().rotate(Vector3::up(), wingsSpeed * Time::deltaTime());
}

REGISTER_COMPONENT(HeliWingSpiner);
