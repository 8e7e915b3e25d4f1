#pragma once
// The orbit camera of the aircraft-borne missions: circles a pivot at a fixed radius and
// elevation, turning at a steady rate, and holds still while the mission is paused or over.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

class CameraRotation : public Behaviour {
public:
    float rotationSpeed = 0.3f;  // degrees per second
    Ref<Transform> target;       // empty: the object named "RotatePoint"
    float distance = 60;
    float height = 25;  // degrees of elevation
    float distanceMin = 55;
    float distanceMax = 60;
    float yMinLimit = 20;
    float yMaxLimit = 25;
    float distanceInitial = 12.5f;
    float x = 0;
    float y = 0;
    float distanceCurrent = 0;
    bool left = false;
    bool right = false;  // yaw grows when set, shrinks otherwise
    bool isxAngleAchived = true;
    // Worked out from the device's tilt at start; not content.
    Matrix4x4 calibrationMatrix = Matrix4x4::identity();

    template <class V>
    void describe(V& v) {
        v("rotationSpeed", rotationSpeed);
        v("target", target);
        v("distance", distance);
        v("height", height);
        v("distanceMin", distanceMin);
        v("distanceMax", distanceMax);
        v("yMinLimit", yMinLimit);
        v("yMaxLimit", yMaxLimit);
        v("distanceInitial", distanceInitial);
        v("x", x);
        v("y", y);
        v("distanceCurrent", distanceCurrent);
        v("left", left);
        v("right", right);
        v("isxAngleAchived", isxAngleAchived);
    }

    static float ClampAngle(float angle, float min, float max);
    // Rocks the radius between its bounds, one unit per second.
    void RotateHeliUpAndDown();
    // Takes the device's present tilt as the resting one.
    void calibrateAccelerometer();
    // A tilt reading relative to the calibrated rest.
    Vector3 getAccelerometer(Vector3 accelerator) const;

protected:
    void onStart() override;
    void lateUpdate() override;
};
