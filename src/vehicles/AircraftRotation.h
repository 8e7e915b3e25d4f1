#pragma once
// The aircraft's random roll: every interval the roll animation is switched on or off by a
// draw, and the rocking about the forward axis can be driven by name from content.
#include "platform/core/Behaviour.h"

class Animator;
class Status;

class AircraftRotation : public Behaviour {
public:
    Ref<Animator> animator;  // its enabled flag plays the roll
    Ref<Status> status;
    bool isRotateAirCraft = true;
    bool isxAngleAchived = true;  // true while the roll angle rises
    float angle = 0;              // degrees
    float rotationSpeed = 6;      // degrees per second

    template <class V>
    void describe(V& v) {
        v("animator", animator);
        v("status", status);
        v("isRotateAirCraft", isRotateAirCraft);
        v("isxAngleAchived", isxAngleAchived);
        v("angle", angle);
        v("rotationSpeed", rotationSpeed);
    }

    void rotateAirCraft();
    void RotateAirCraft();

protected:
    void onStart() override;
    void update() override;
};
