#pragma once
// The older orbit camera: circles the scene object named "RotatePoint" at a fixed radius and
// elevation, a small step every frame.
#include "platform/core/Behaviour.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

class CameraRotation1 : public Behaviour {
public:
    float rotationSpeed = 0.3f;
    Ref<Transform> target;
    float distance = 60;
    float height = 25;

    template <class V>
    void describe(V& v) {
        v("rotationSpeed", rotationSpeed);
        v("target", target);
        v("distance", distance);
        v("height", height);
    }

    // The device tilt seen from the pose it had at the start; nothing calls it.
    Vector3 getAccelerometer(Vector3 accelerator) const;

    float orbitYaw() const { return x; }
    float orbitRadius() const { return distanceCurrent; }

protected:
    void onStart() override;
    void lateUpdate() override;

private:
    void calibrateAccelerometer();

    float distanceMin = 60, distanceMax = 60;
    int yMinLimit = 25, yMaxLimit = 25;
    float distanceInitial = 12.5f;
    float x = 0, y = 0;
    float distanceCurrent = 12.5f;
    bool right = false;
    Matrix4x4 calibrationMatrix = Matrix4x4::identity();
};
