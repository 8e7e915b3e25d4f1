#pragma once
// Keyboard and mouse for the first-person rig, sending the same requests as the touch
// controls: mouse look (the pointer is grabbed while a mission runs), left button fires, right
// button or Z toggles the zoom, the wheel steps it, R reloads, Shift holds the breath and
// W/A/S/D walk and strafe.
#include "platform/core/Behaviour.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Vector3.h"

class DesktopControls : public Behaviour {
public:
    Ref<WeaponHolder> holder;               // empty: the holder on this object
    Ref<FirstPersonController> controller;  // empty: the controller on this object
    float mouseLook = 0.1f;                 // aim units per pixel of mouse motion
    float breathNoiseScale = 0.3f;          // sway left while Shift is held

    template <class V>
    void describe(V& v) {
        v("holder", holder);
        v("controller", controller);
        v("mouseLook", mouseLook);
        v("breathNoiseScale", breathNoiseScale);
    }

    // Grabs the pointer for aiming while a mission runs and frees it for menus.
    void setMissionRunning(bool running);
    bool missionRunning() const { return running_; }

protected:
    void onDisable() override;
    void update() override;

private:
    bool running_ = false;
    Vector3 lastMove_;
};
