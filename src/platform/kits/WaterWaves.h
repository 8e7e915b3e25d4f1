#pragma once
// What floats on water needs: the height of the animated surface at a point (the very waves
// the water draws, so a prop bobs with what the player sees) and a smooth random wobble.
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

namespace water_waves {

// Height of the wave surface of waterBody's water at world (x, z) now, above the water body's
// own height, times fade (1: the full waves, 0: flat). Flat (0) when waterBody holds no water.
float waveHeight(const SceneObject& waterBody, Vector3 worldPoint, float fade);

// A vector that wanders smoothly with time, each axis an independent noise value in [-1, 1].
Vector3 smoothRandom(float time);

}  // namespace water_waves
