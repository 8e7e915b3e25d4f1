/*
 * Keeps a wanted orientation in mainRot, turns the body towards it each physics step and sets the
 * velocity along the nose. AxisControl, TurnControl and SpeedUp just adjust roll, pitch, yaw and
 * MoveSpeed; fixedUpdate applies them later. With AutoPilot on the three angles are ignored, and
 * without FollowTarget as well the rotation is left alone while the plane still flies forward.
 */
#include "aircombat/FlightSystemCorvane.h"

#include "aircombat/WeaponControllerCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

void FlightSystemCorvane::onStart() {
    WeaponControl = getComponent<WeaponControllerCorvane>();
    mainRot = transform().rotation();
    if (auto* body = getComponent<Rigidbody>()) body->mass = Mess;
}

void FlightSystemCorvane::AxisControl(Vector2 axis) {
    if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;  // stays after simple control ends
    const float dt = Time::deltaTime();
    const float lx = LimitAxisControl.x, ly = LimitAxisControl.y;
    // The stick is clamped before scaling: limit 2 times SpeedRoll 3 lets roll approach 6 degrees
    // per physics step at most.
    roll = Mathf::lerp(roll, Mathf::clamp(axis.x, -lx, lx) * SpeedRoll, dt);
    pitch = Mathf::lerp(pitch, Mathf::clamp(axis.y, -ly, ly) * SpeedPitch, dt);
}

void FlightSystemCorvane::TurnControl(float turn) {
    // Turn input adds up here, while fixedUpdate lets yaw fade back towards 0.
    yaw += Time::deltaTime() * turn * SpeedYaw;
}

void FlightSystemCorvane::SpeedUp(float delta) {
    if (!(delta >= 0)) return;  // negative or not a number
    // The blend depends on frame time: delta 1 over 0.02 s gives 0.2, taking MoveSpeed from 10 to
    // 20 when SpeedMax is 60.
    MoveSpeed = Mathf::lerp(MoveSpeed, SpeedMax, delta * 10 * Time::deltaTime());
}

void FlightSystemCorvane::SpeedUp() {
    MoveSpeed = Mathf::lerp(MoveSpeed, SpeedMax, 10 * Time::deltaTime());
}

void FlightSystemCorvane::fixedUpdate() {
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();

    if (!AutoPilot) {
        mainRot = mainRot * Quaternion::euler(pitch, yaw, -roll);  // in the plane's own frame
        if (SimpleControl) {
            Vector3 e = mainRot.eulerAngles();
            // Level means 1 degree, not 0, on the chosen axes.
            if (FixedX) e.x = 1;
            if (FixedY) e.y = 1;
            if (FixedZ) e.z = 1;
            mainRot = Quaternion::lerp(mainRot, Quaternion::euler(e), 2 * dt);
        }
        body->setRotation(Quaternion::lerp(body->rotation(), mainRot, dt * RotationSpeed));
    } else if (FollowTarget) {
        positionTarget = Vector3::lerp(positionTarget, PositionTarget, dt * DampingTarget);
        const Vector3 n = transform().inverseTransformPoint(positionTarget).normalized();
        mainRot = Quaternion::lookRotation(positionTarget - transform().position());
        // The factor 0.01 makes the autopilot turn gently: RotationSpeed 50 at a 0.02 s step
        // closes 1% of the gap, where manual flight closes all of it.
        Quaternion rot = Quaternion::lerp(body->rotation(), mainRot, dt * RotationSpeed * 0.01f);
        // Bank into a sideways target, nose onto a vertical one.
        rot = rot * Quaternion::euler(-2 * n.y, 0, -10 * n.x);
        body->setRotation(rot);
    }

    // The two speeds add up. MoveSpeed drifts back to Speed below, so with Speed 50 the plane
    // settles at 100.
    const Vector3 wanted = body->rotation() * Vector3::forward() * (Speed + MoveSpeed);
    if (DirectVelocity)
        body->setVelocity(wanted);
    else
        body->setVelocity(Vector3::lerp(body->velocity(), wanted, dt * DampingVelocity));

    yaw = Mathf::lerp(yaw, 0, dt);
    MoveSpeed = Mathf::lerp(MoveSpeed, Speed, dt);
}

REGISTER_COMPONENT(FlightSystemCorvane);
