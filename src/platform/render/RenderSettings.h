#pragma once
// A scene's light and atmosphere: ambient light, fog and the sky drawn behind everything.
#include "platform/math/Color.h"

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    Color ambientLight{0.42f, 0.44f, 0.48f};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.62f, 0.68f, 0.74f};
    float fogStartDistance = 50;  // linear fog: none nearer than this
    float fogEndDistance = 600;   // linear fog: all fog from here on
    float fogDensity = 0.01f;     // exponential modes

    // The sky: a vertical gradient from the ground colour through the horizon to the zenith.
    // Without the gradient the sky is skyColor everywhere.
    bool skyGradient = true;
    Color skyColor{0.30f, 0.50f, 0.80f};
    Color horizonColor{0.72f, 0.80f, 0.88f};
    Color groundColor{0.36f, 0.35f, 0.32f};
    // With fog on, the horizon takes the fog colour so far objects melt into the sky.
    bool fogTintsHorizon = true;

    // The settings of the given scene / of the active scene (created with defaults).
    static RenderSettings& of(Scene& scene);
    static RenderSettings& active();
};
