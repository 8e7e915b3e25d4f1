#pragma once
// A scene's sky, ambient light and fog as content: while enabled it writes its values into the
// scene's RenderSettings, so a scene file picks its time of day with one object.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderSettings.h"

TORMEVIK_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared)

class Atmosphere final : public Component {
public:
    RenderSettings settings;

    template <class V>
    void describe(V& v) {
        v("ambientLight", settings.ambientLight);
        v("fog", settings.fog);
        v("fogMode", settings.fogMode);
        v("fogColor", settings.fogColor);
        v("fogStartDistance", settings.fogStartDistance);
        v("fogEndDistance", settings.fogEndDistance);
        v("fogDensity", settings.fogDensity);
        v("skyGradient", settings.skyGradient);
        v("skyColor", settings.skyColor);
        v("horizonColor", settings.horizonColor);
        v("groundColor", settings.groundColor);
        v("fogTintsHorizon", settings.fogTintsHorizon);
    }

protected:
    void onEnable() override;
};
