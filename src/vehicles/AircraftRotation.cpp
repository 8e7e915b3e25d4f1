/*
 * Rolls an aircraft from side to side in spells. A repeating call sets a random switch that also
 * turns the Animator on or off, update() picks the roll speed from the Status, and
 * RotateAirCraft(), registered as a message, advances the angle by one frame's step, so it has to
 * be called every frame for a steady roll.
 */
#include "vehicles/AircraftRotation.h"

#include "combat/Status.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

void AircraftRotation::onStart() {
    invokeRepeating(&AircraftRotation::rotateAirCraft, 2, Random::range(1.0f, 2.4f));
}

void AircraftRotation::update() {
    const Status* health = status.get();
    rotationSpeed = health && (health->isHited || health->hp <= 0) ? 9 : 6;
}

void AircraftRotation::rotateAirCraft() {
    isRotateAirCraft = Random::range(0, 5) % 2 == 0;
    if (Animator* roll = animator.get()) roll->setEnabled(isRotateAirCraft);
}

void AircraftRotation::RotateAirCraft() {
    if (!isRotateAirCraft) return;
    const float step = Time::deltaTime() * rotationSpeed;
    // True means the angle is rising. It turns round at 20 and -20, so a swing of 40 degrees takes
    // about 6.7 seconds at speed 6 and 4.4 at speed 9.
    if (isxAngleAchived) {
        angle += step;
        if (angle >= 20) isxAngleAchived = false;
    } else {
        angle -= step;
        if (angle <= -20) isxAngleAchived = true;
    }
    Transform& t = transform();
    const Vector3 e = t.eulerAngles();
    t.setRotation(Quaternion::euler(e.x, e.y, angle));
}

REGISTER_COMPONENT(AircraftRotation);
REGISTER_MESSAGE(AircraftRotation, RotateAirCraft);
