#pragma once
// A light. Only directional lights are drawn: the first enabled one in a scene is its sun,
// shining along its object's forward.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

enum class LightType { Directional };

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1;

    template <class V>
    void describe(V& v) {
        v("lightType", type);  // "type" names the component in content
        v("color", color);
        v("intensity", intensity);
    }

    // The sun of the active scene, or null.
    static Light* sun();

protected:
    void onEnable() override;
    void onDisable() override;
};
