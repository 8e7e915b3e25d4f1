#include "platform/kits/WaterWaves.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Water.h"

namespace water_waves {

float waveHeight(const SceneObject& waterBody, Vector3 worldPoint, float fade) {
    const Water* water = waterBody.getComponent<Water>();
    return water ? water->waveHeight(worldPoint, Time::time(), fade) : 0.0f;
}

Vector3 smoothRandom(float time) {
    // One noise row per axis, far apart so the axes do not move together; about one swing
    // every few seconds.
    constexpr float kRate = 0.35f;
    auto axis = [time](float row) { return Mathf::perlinNoise(time * kRate, row) * 2 - 1; };
    return {axis(11.3f), axis(47.9f), axis(83.1f)};
}

}  // namespace water_waves
