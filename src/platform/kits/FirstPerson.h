#pragma once
// The first-person rig the player's guns run on: a weapon holder that passes fire, zoom and
// reload requests to the gun in hand, a controller that turns aim and move requests into the
// player's view and motion (with scope sway, breath holding and recoil kick), and screen areas
// that answer "pressed, held, released here this frame" for fingers and the mouse.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

// What the holder needs of a gun. A gun component implements it next to its Component base;
// the holder finds it on the gun's object (or below it) with a cross-cast, so the kit never
// depends on the game's gun class.
class WeaponControl {
public:
    virtual ~WeaponControl() = default;
    virtual void shoot() = 0;
    virtual void toggleZoom() = 0;
    virtual void reload() = 0;
    virtual void zoomStep(int delta) = 0;
    virtual bool zooming() const = 0;
    virtual void setZooming(bool on) = 0;
    // Whether the gun has a scope to zoom with; the zoom controls skip guns without one.
    virtual bool canZoom() const { return true; }
};

class WeaponHolder : public Behaviour {
public:
    std::vector<Ref<SceneObject>> guns;  // by gun index; empty slots are allowed
    int current = 0;

    template <class V>
    void describe(V& v) {
        v("guns", guns);
        v("current", current);
    }

    // Called when the mission begins with the index the player chose: that gun is shown and
    // switched on, every other gun switched off. An index without a gun selects nothing.
    void select(int index);
    SceneObject* currentGun() const;
    // The control of the gun in hand; null when it has none or is hidden.
    WeaponControl* currentWeapon() const;

    // Requests, all passed to the gun in hand only.
    void shoot();
    void zoom();
    void reload();
    void zoomStep(int delta);
    // Switches every gun off (mission end, melee contact, crashes).
    void hideAll();

    // Where the game keeps the chosen gun's index: when set, the holder selects that gun as it
    // starts (the mission's set-up has settled the choice by then); else it keeps `current`.
    static inline int (*missionGun)() = nullptr;

protected:
    void onStart() override;
};

class CharacterController;

class FirstPersonController : public Behaviour {
public:
    // Degrees turned per unit of aim input, before the multipliers the gun sets (lower while
    // zoomed, so the scope does not fly off).
    float lookSpeed = 3;
    float sensitivityX = 1;
    float sensitivityY = 1;
    float minPitch = -70;
    float maxPitch = 70;
    float moveSpeed = 4;  // units per second
    // Turns pitch, kick, noise and forced rotation; empty: pitch turns this object as well.
    Ref<Transform> view;
    Ref<SceneObject> gunModel;  // hidden while scoped when the gun asks
    // Scope sway: degrees of slow Perlin noise while the scope is up.
    bool scopeNoise = false;
    float scopeNoiseAmplitude = 1.2f;
    float scopeNoiseSpeed = 0.4f;  // noise cycles per second
    float noiseEaseRate = 4;       // how fast the sway grows and calms (per second)
    // Degrees of view climb per unit of kick, and how fast kick and forced rotation fade.
    float kickAngle = 10;
    float recoveryRate = 8;  // per second

    template <class V>
    void describe(V& v) {
        v("lookSpeed", lookSpeed);
        v("sensitivityX", sensitivityX);
        v("sensitivityY", sensitivityY);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
        v("moveSpeed", moveSpeed);
        v("view", view);
        v("gunModel", gunModel);
        v("scopeNoise", scopeNoise);
        v("scopeNoiseAmplitude", scopeNoiseAmplitude);
        v("scopeNoiseSpeed", scopeNoiseSpeed);
        v("noiseEaseRate", noiseEaseRate);
        v("kickAngle", kickAngle);
        v("recoveryRate", recoveryRate);
    }

    // Look input for this frame (x right, y up); several calls in one frame add up.
    void aim(Vector2 input);
    // Walking direction in the player's frame (x strafe right, z forward); kept until changed.
    void move(Vector3 direction);
    // Calms the scope sway to this share of its full size for this frame (0 still, 1 none);
    // a frame without a call lets the sway grow back.
    void holdBreath(float noiseScale);
    // Recoil: the view climbs by power x kickAngle degrees, then settles back.
    void kick(float power);
    // An extra view rotation (euler degrees, e.g. a roll at the bolt pull) that settles back.
    void forceRotation(Vector3 eulerDegrees);
    void setGunVisible(bool visible);
    bool gunVisible() const { return gunVisible_; }

    // What the gun's sway reads.
    Vector3 velocity() const;
    // This frame's turn in degrees: x yaw, y pitch (upwards positive).
    Vector2 rotationDifference() const { return rotationDifference_; }
    Vector3 moveDirection() const { return moveDirection_; }

    float yaw() const { return yaw_; }
    // Degrees of yaw something else turned the rig by before this frame's look (an orbit
    // carrying it round); the player's own aim stays on top of it.
    float carriedYaw() const { return carried_; }
    float pitch() const { return pitch_; }  // upwards positive
    float viewKick() const { return kick_; }
    Vector3 forcedRotation() const { return forced_; }
    // The sway's size now, and the offset it adds this frame (degrees, x yaw, y pitch).
    float currentNoiseAmplitude() const { return noiseAmplitude_; }
    Vector2 scopeNoiseOffset() const { return noiseOffset_; }

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    Vector2 pendingAim_;
    Vector2 rotationDifference_;
    Vector3 moveDirection_;
    Vector3 velocity_;
    Vector3 forced_;
    Vector2 noiseOffset_;
    float yaw_ = 0;
    float pitch_ = 0;
    float carried_ = 0;
    // What the controller last wrote on its own transform, and the yaw another component last
    // set there: a change between frames is a carry, not the player's look.
    Quaternion written_;
    bool hasWritten_ = false;
    float outsideYaw_ = 0;
    bool hasOutsideYaw_ = false;
    float kick_ = 0;
    float noiseAmplitude_ = 0;
    float noiseClock_ = 0;
    float breathScale_ = 1;
    bool breathHeld_ = false;
    bool gunVisible_ = true;
    // The renderers setGunVisible(false) switched off, and only those come back: hiding the
    // model must not deactivate the guns under it, which still fire and leave the scope.
    std::vector<Ref<MeshRenderer>> hiddenRenderers_;
};

// A screen rectangle that reads touches and the mouse-as-touch in its area.
class TouchArea : public Behaviour {
public:
    // Fractions of the screen from the top-left corner.
    Rect area{0.85f, 0.62f, 0.15f, 0.27f};
    bool visible = true;
    Color color{1, 1, 1, 0.25f};  // translucent over the view
    std::shared_ptr<Texture> texture;

    template <class V>
    void describe(V& v) {
        v("area", area);
        v("visible", visible);
        v("color", color);
        v("texture", texture);
    }

    // A touch began inside the area this frame.
    bool pressed();
    // A touch that began inside is still down.
    bool held();
    // The touch that began inside ended inside the area this frame.
    bool released();
    // The area in GUI pixels (top-left origin).
    Rect screenRect() const;

protected:
    void onDisable() override;
    void update() override;
    void onGui() override;

private:
    // Reads this frame's touches once, whoever asks first (the area or its reader).
    void refresh();
    std::int64_t readFrame_ = -1;
    int finger_ = -1;
    bool pressed_ = false;
    bool released_ = false;
};
