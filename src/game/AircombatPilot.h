#pragma once
// The autoplay bot's air-combat pilot: in the module's scenes it flies the player's plane the
// way a person at the desktop does, through the mouse alone. It goes for the enemy nearest
// its nose (aiming where it will be): far off the nose it rolls the enemy overhead and pulls,
// close to it it fine-tunes bank and pitch. It keeps the plane out of the ground and the
// hills, and holds the fire button while its crosshair is on an enemy; with seeking missiles
// aboard it switches to them for a plane ahead at range and fires once they have locked. As a demo it also picks
// "Classic" on the title screen and restarts a lost mission.
#include "platform/input/InputState.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class AircombatPilot {
public:
    // False when the active scene is not one of the module's: the caller plays as usual.
    bool feed(InputState& input, float dt, bool demo);
    void release(InputState& input);

    // What it did, for tests and the log.
    int fireFrames = 0;
    int climbs = 0;

private:
    bool fireHeld_ = false;
    bool tapHeld_ = false;
    bool switchHeld_ = false;
    float nextSwitch_ = 0;
    float now_ = 0;
    float nextPress_ = 0;
};
