/*
 * Declares the state that content sets and the radar draws from. The order of NavigationSettings
 * is the drawing order, so later entries land on top of earlier ones. Lengths come in two units:
 * Distance is in world units and grows with Scale, while Size, PositionOffset and BlingDistance
 * are in GUI pixels. The corner in inposition is derived from the alignment when the radar starts.
 */
#pragma once
// The mission radar of the main game: the same square and mapping as the air-combat radar,
// with per-tag icons that can blink (always, or when close) and sound an alarm while shown.
#include "aircombat/RadarSystemCorvane.h"
#include "platform/audio/AudioClip.h"

class Status;

// One tag the mission radar shows.
struct NaviGationSetting {
    std::string EnemyTag;
    std::shared_ptr<Texture> Navtexture;
    bool AlwaysBling = false;
    std::shared_ptr<AudioClip> BlingAlarm;
    // Length of the shown phase and again of the hidden phase, so 1 gives a two-second cycle.
    float BlingTime = 1;
    bool BlingByDistance = false;
    // Compared with the icon's pixel distance from the radar centre: 50 at Scale 2 means 100 world
    // units on the ground plane.
    float BlingDistance = 0;

    template <class V>
    void describe(V& v) {
        v("EnemyTag", EnemyTag);
        v("Navtexture", Navtexture);
        v("AlwaysBling", AlwaysBling);
        v("BlingAlarm", BlingAlarm);
        v("BlingTime", BlingTime);
        v("BlingByDistance", BlingByDistance);
        v("BlingDistance", BlingDistance);
    }
};

class RadarSystem : public Behaviour {
public:
    // onStart casts these to RadarComponents::Alignment by number, so both lists must keep the
    // same values.
    enum class Alignment { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4,
                           MiddleTop = 5, MiddleBot = 6 };

    Vector2 inposition;
    float Size = 400;
    float Distance = 100;
    float Alpha = 0.5f;
    std::vector<NaviGationSetting> NavigationSettings;
    std::shared_ptr<Texture> NavCompass;
    // Without it onGui draws nothing, not even the icons.
    std::shared_ptr<Texture> NavBG;
    Vector2 PositionOffset;
    // World units per pixel; update turns a value of zero or less into 1.
    float Scale = 1;
    Alignment PositionAlignment = Alignment::None;
    bool MapRotation = false;
    Ref<SceneObject> Player;
    bool Show = true;
    Color ColorMult = Color::white();
    float warnTime = 0;

    template <class V>
    void describe(V& v) {
        v("inposition", inposition);
        v("Size", Size);
        v("Distance", Distance);
        v("Alpha", Alpha);
        v("NavigationSettings", NavigationSettings);
        v("NavCompass", NavCompass);
        v("NavBG", NavBG);
        v("PositionOffset", PositionOffset);
        v("Scale", Scale);
        v("PositionAlignment", PositionAlignment);
        v("MapRotation", MapRotation);
        v("Player", Player);
        v("Show", Show);
        v("ColorMult", ColorMult);
        v("warnTime", warnTime);
    }

protected:
    void onStart() override;
    void update() override;
    void onGui() override;

private:
    static bool running();
    void DrawNav(const NaviGationSetting& setting);

    std::vector<SceneObject*> navTargets_;  // reused by DrawNav each frame
};
TORMEVIK_ENUM_NAMES(RadarSystem::Alignment, None, LeftTop, RightTop, LeftBot, RightBot, MiddleTop,
                    MiddleBot)
