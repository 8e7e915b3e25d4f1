#pragma once
// A square top-down radar in a screen corner: tagged objects as icons by their horizontal
// offset from the player, a background, a compass, and optionally the map turning with the
// heading.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace RadarComponents {
enum class Alignment { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4,
                       MiddleTop = 5, MiddleBot = 6 };
TORMEVIK_ENUM_NAMES(Alignment, None, LeftTop, RightTop, LeftBot, RightBot, MiddleTop, MiddleBot)

// The square's top-left corner on a W x H screen.
Vector2 anchor(Alignment a, float size, Vector2 offset, Vector2 current, int w, int h);
// Radar pixel of world point p with the player at q.
Vector2 toRadar(Vector3 p, Vector3 q, Vector2 corner, float size, float scale);
}  // namespace RadarComponents

class RadarSystemCorvane : public Behaviour {
public:
    Vector2 inposition;
    float Size = 400;
    float Distance = 100;
    float Alpha = 0.5f;
    std::vector<std::shared_ptr<Texture>> Navtexture;
    std::vector<std::string> EnemyTag;
    std::shared_ptr<Texture> NavCompass;
    std::shared_ptr<Texture> NavBG;
    Vector2 PositionOffset;
    float Scale = 1;
    RadarComponents::Alignment PositionAlignment = RadarComponents::Alignment::None;
    bool MapRotation = false;
    Ref<SceneObject> Player;
    bool Show = true;
    Color ColorMult = Color::white();

    template <class V>
    void describe(V& v) {
        v("inposition", inposition);
        v("Size", Size);
        v("Distance", Distance);
        v("Alpha", Alpha);
        v("Navtexture", Navtexture);
        v("EnemyTag", EnemyTag);
        v("NavCompass", NavCompass);
        v("NavBG", NavBG);
        v("PositionOffset", PositionOffset);
        v("Scale", Scale);
        v("PositionAlignment", PositionAlignment);
        v("MapRotation", MapRotation);
        v("Player", Player);
        v("Show", Show);
        v("ColorMult", ColorMult);
    }

    Vector2 ConvertToNavPosition(Vector3 position) const;

protected:
    void update() override;
    void onGui() override;

private:
    void DrawNav(const std::vector<SceneObject*>& objects, const Texture* icon);
};
