#pragma once
// The autoplay bot: plays the way a person at the desktop does, through the mouse and keys
// alone. It turns the view at a human rate toward the nearest living enemy it can see, aims
// for the head, zooms for far targets, fires while the crosshair is on a hit zone, reloads an
// empty gun and, with no enemy in sight, shoots pickups. As a demo it also presses through
// the menus and result screens, level after level.
#include "game/AircombatPilot.h"
#include "platform/app/AppHooks.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

class Camera;
class Collider;
class Gun;
class Scene;
class SceneObject;
class WeaponHolder;

class AutoplayBot final : public Autoplayer {
public:
    struct Settings {
        float maxTurnRate = 240;       // degrees per second, unscoped
        float maxTurnRateZoomed = 90;  // scoped: slower, as a person steadies the scope
        float smoothing = 9;           // share of the aim error closed per second (exponential)
        float reactionTime = 0.2f;     // seconds on a new target before the first shot
        float zoomInDistance = 40;     // metres
        float zoomOutDistance = 25;
        float zoomStepDistance = 90;  // past this the scope steps in further
        float zoomPause = 0.3f;       // seconds between zoom actions
        float scanRate = 25;          // degrees per second of looking around with no target
        float menuPause = 0.6f;       // seconds between menu presses
        float samePressPause = 3;     // seconds before the same button is pressed again
        float range = 2000;           // metres
        float scanInterval = 0.15f;   // seconds between looks over the whole field
    };
    // What the bot did, for tests and the log.
    struct Stats {
        int fireFrames = 0;   // frames with the fire button held
        int reloads = 0;      // R presses
        int zoomToggles = 0;  // right-button presses
        std::string target;   // name of the target aimed at, empty when none
    };

    explicit AutoplayBot(bool demo);
    AutoplayBot(bool demo, Settings settings);

    void feed(InputState& input, float dt) override;
    void release(InputState& input) override;
    const Stats& stats() const { return stats_; }

private:
    struct Aim {
        SceneObject* root = nullptr;
        Collider* zone = nullptr;  // null for a pickup without hit zones
        Vector3 point;
        float distance = 0;
        bool pickup = false;
    };

    void letGo(InputState& input);
    void pressMenus(InputState& input, Scene& scene);
    void fight(InputState& input, float dt, Camera& cam, WeaponHolder& holder);
    bool chooseTarget(Scene& scene, Camera& cam, SceneObject& player, Aim& out);
    bool choosePickup(Scene& scene, Camera& cam, SceneObject& player, Aim& out);
    // settleAngle: within this many degrees the view closes on the point at once.
    void turnToward(InputState& input, float dt, Camera& cam, const Vector3* point, bool zoomed,
                    float settleAngle);
    void handleZoom(InputState& input, Gun& gun, const Aim* aim);

    bool demo_;
    AircombatPilot aircombat_;  // flies instead in the air-combat scenes
    Settings s_;
    Stats stats_;
    double now_ = 0;
    // Held controls and presses to let go of in the next frame.
    bool fireHeld_ = false;
    bool pointerHeld_ = false;
    bool rightHeld_ = false;
    bool reloadHeld_ = false;
    double nextMenuPress_ = 0;
    double nextZoom_ = 0;
    // The target and when it was first aimed at.
    Ref<SceneObject> target_;
    Ref<Camera> aimCamera_;
    std::string lastMenuButton_;
    double lastMenuPressAt_ = -1e9;
    double nextScan_ = 0;
    double acquiredAt_ = 0;
    // The aimed zone's motion, for leading a moving target as a person does.
    Vector3 lastZonePoint_;
    double lastZoneTime_ = -1;
    Vector3 zoneVelocity_;
    // Aim calibration: degrees the view turned per pixel of mouse motion, learnt as it plays.
    // The first guess is high, so the first moves are small.
    float degPerPixel_ = 0.3f;
    bool wasZoomed_ = false;
    float lastYaw_ = 0;
    float lastPixelsX_ = 0;
    bool haveLastYaw_ = false;
    std::vector<SceneObject*> candidates_;  // kept between frames: the look allocates nothing
};
