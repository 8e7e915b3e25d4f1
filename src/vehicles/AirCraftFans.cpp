/*
 * Turns each assigned fan about z by speed times the frame time, so the spin does not depend on
 * the frame rate.
 */
#include "vehicles/AirCraftFans.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"

void AirCraftFans::update() {
    const float turn = speed * Time::deltaTime();
    for (const Ref<Transform>& fan : {fan1, fan2}) {
        if (Transform* t = fan.get()) t->rotate(Vector3{0, 0, 1}, turn);
    }
}

REGISTER_COMPONENT(AirCraftFans);
