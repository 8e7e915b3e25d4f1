#pragma once
// Keyboard, mouse and game controller for the first-person rig, sending the same requests as
// the touch controls: mouse look (the pointer is grabbed while a mission runs), left button
// fires, right button or Z toggles the zoom, the wheel steps it, R reloads, Shift holds the
// breath and W/A/S/D walk and strafe. On a pad: right stick looks, right trigger fires, left
// trigger toggles the zoom, the shoulder buttons step it, X reloads, the left stick strafes and
// a left-stick click holds the breath (Start and B are the back key everywhere).
// The keys and mouse controls are the player's bindings (Bindings.h; these are the defaults),
// and the player's sensitivity, invert and stick speed scale the look.
#include "platform/core/Behaviour.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class DesktopControls : public Behaviour {
public:
    Ref<WeaponHolder> holder;               // empty: the holder on this object
    Ref<FirstPersonController> controller;  // empty: the controller on this object
    float mouseLook = 0.1f;                 // aim units per pixel of mouse motion
    float breathNoiseScale = 0.3f;          // sway left while Shift is held
    // Right stick: aim units per second at full tilt, the share of its travel ignored round
    // the centre (worn sticks rest off it) and the response curve's power (fine aim near the
    // centre, a fast turn at the edge).
    float stickLook = 40;
    float stickDeadZone = 0.15f;
    float stickCurve = 2;
    float strafeDeadZone = 0.25f;

    template <class V>
    void describe(V& v) {
        v("holder", holder);
        v("controller", controller);
        v("mouseLook", mouseLook);
        v("breathNoiseScale", breathNoiseScale);
        v("stickLook", stickLook);
        v("stickDeadZone", stickDeadZone);
        v("stickCurve", stickCurve);
        v("strafeDeadZone", strafeDeadZone);
    }

    // Grabs the pointer for aiming while a mission runs and frees it for menus.
    void setMissionRunning(bool running);
    bool missionRunning() const { return running_; }

    // The look a stick position gives this frame's aim, per second: nothing inside the dead
    // zone, then the curve from 0 to stickLook along the stick's own direction.
    Vector2 stickAim(Vector2 stick) const;

    // The line shown for a while when the zoom is asked of a gun that has no scope.
    static constexpr const char* kNoScopeHint = "This gun has no scope";
    bool noScopeHintShowing() const;

protected:
    void onDisable() override;
    void update() override;
    void onGui() override;

private:
    void hintNoScope();

    bool running_ = false;
    bool triggerZoom_ = false;  // left trigger past its press point
    Vector3 lastMove_;
    float noScopeHintUntil_ = -1;  // unscaled time; the hint shows until then
};
