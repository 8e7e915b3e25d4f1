#pragma once
// Flies one plane of the air-combat module, the player's and the AI's alike: no lift or drag,
// a target orientation blended into the body each physics step and the velocity set along the
// nose. Steered by stick rates (manual), towards a point (autopilot follow) or levelled on
// chosen axes (simple control).
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include "aircombat/WeaponControllerCorvane.h"

class FlightSystemCorvane : public Behaviour {
public:
    float Speed = 50;
    float SpeedMax = 60;
    float RotationSpeed = 50;
    float SpeedPitch = 2;
    float SpeedRoll = 3;
    float SpeedYaw = 1;
    float DampingTarget = 10;
    bool AutoPilot = false;
    float MoveSpeed = 10;
    bool SimpleControl = false;
    bool FollowTarget = false;
    Vector3 PositionTarget;
    Ref<WeaponControllerCorvane> WeaponControl;
    Vector3 positionTarget;
    Quaternion mainRot;
    float roll = 0;
    float pitch = 0;
    float yaw = 0;
    Vector2 LimitAxisControl{2, 1};
    bool FixedX = false;
    bool FixedY = false;
    bool FixedZ = false;
    float Mess = 30;
    bool DirectVelocity = true;
    float DampingVelocity = 5;

    template <class V>
    void describe(V& v) {
        v("Speed", Speed);
        v("SpeedMax", SpeedMax);
        v("RotationSpeed", RotationSpeed);
        v("SpeedPitch", SpeedPitch);
        v("SpeedRoll", SpeedRoll);
        v("SpeedYaw", SpeedYaw);
        v("DampingTarget", DampingTarget);
        v("AutoPilot", AutoPilot);
        v("MoveSpeed", MoveSpeed);
        v("SimpleControl", SimpleControl);
        v("FollowTarget", FollowTarget);
        v("PositionTarget", PositionTarget);
        v("WeaponControl", WeaponControl);
        v("positionTarget", positionTarget);
        v("mainRot", mainRot);
        v("roll", roll);
        v("pitch", pitch);
        v("yaw", yaw);
        v("LimitAxisControl", LimitAxisControl);
        v("FixedX", FixedX);
        v("FixedY", FixedY);
        v("FixedZ", FixedZ);
        v("Mess", Mess);
        v("DirectVelocity", DirectVelocity);
        v("DampingVelocity", DampingVelocity);
    }

    // Stick: x steers roll, y pitch. Called once a frame by the steering component.
    void AxisControl(Vector2 axis);
    void TurnControl(float turn);
    // Pulls MoveSpeed towards SpeedMax; a negative delta changes nothing (there is no brake).
    void SpeedUp(float delta);
    void SpeedUp();

protected:
    void onStart() override;
    void fixedUpdate() override;
};
