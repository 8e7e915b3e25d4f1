#pragma once
// The player's flight input: a finger drag (or the device tilt) steers, a strip at the bottom
// left sets the throttle, a touch on the right half fires. On a desktop the mouse or the right
// stick steers too, W/S or the triggers set the throttle, the left button or A fires, the right
// button or X switches guns and C or Y changes the camera.
#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/FlightViewCorvane.h"
#include "aircombat/TouchScreenValCorvane.h"
#include "platform/core/Behaviour.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Vector2.h"

#include <memory>


class PlayerControllerCorvane : public Behaviour {
public:
    Ref<FlightSystemCorvane> flight;
    Ref<FlightViewCorvane> View;
    bool Active = true;
    bool SimpleControl = false;
    bool Acceleration = false;
    float AccelerationSensitivity = 5;
    TouchScreenValCorvane controllerTouch;
    TouchScreenValCorvane fireTouch;
    TouchScreenValCorvane sliceTouch;
    std::shared_ptr<GuiSkin> skin;
    bool ShowHowto = false;

    template <class V>
    void describe(V& v) {
        v("flight", flight);
        v("View", View);
        v("Active", Active);
        v("SimpleControl", SimpleControl);
        v("Acceleration", Acceleration);
        v("AccelerationSensitivity", AccelerationSensitivity);
        v("skin", skin);
        v("ShowHowto", ShowHowto);
    }

    // How far one unit of the "Mouse X" / "Mouse Y" axes moves the desktop stick.
    static constexpr float kMouseGain = 0.04f;

    // The desktop stick and throttle as they stand (for the HUD and tests).
    Vector2 desktopStick() const { return mouseStick_; }
    float desktopThrottle() const { return throttle_; }

protected:
    void onStart() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;

private:
    Vector2 desktopSteer(float dt);
    Vector2 mouseStick_;
    float throttle_ = 0;
    bool touchEmulationWas_ = true;
};
