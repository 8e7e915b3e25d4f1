/*
 * Carries an object around a target on a circle, facing it. The start step looks up the target and
 * takes the first angles from the object's own rotation; each late update then shifts the yaw x,
 * pins radius and pitch to the public fields and rebuilds the pose from them. Pause, success, game
 * over or a missing target freezes it.
 */
#include "legacy/CameraRotation1.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

namespace {
float ClampAngle(float angle, float min, float max) {
    // Corrects by one turn at most: -400 becomes -40 before the clamp.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::clamp(angle, min, max);
}
}  // namespace

void CameraRotation1::onStart() {
    // A target set beforehand stays when the scene has no such object.
    if (SceneObject* point = SceneObject::find("RotatePoint")) target = &point->transform();
    distanceMin = distanceMax = distance;
    yMinLimit = yMaxLimit = static_cast<int>(height);
    calibrateAccelerometer();
    const Vector3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    distanceCurrent = distanceInitial;
    if (auto* body = getComponent<Rigidbody>()) body->setFreezeRotation(true);
}

void CameraRotation1::lateUpdate() {
    if (Global::isPause || Global::isSuccess || Global::isGameOver) return;
    distanceMin = distanceMax = distance;
    yMinLimit = yMaxLimit = static_cast<int>(height);
    if (!target) return;
    x = right ? x + rotationSpeed : x - rotationSpeed;
    // Both limits equal distance, so the clamp returns distance whatever the wheel adds: the
    // starting 12.5 becomes 60 on the first step.
    distanceCurrent = Mathf::clamp(distanceCurrent - Input::getAxis("Mouse ScrollWheel"),
                                   distanceMin, distanceMax);
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    const Quaternion rotation = Quaternion::euler(y, x, 0);
    transform().setRotation(rotation);
    // Backing off along the rotated view axis keeps the target straight ahead at distanceCurrent.
    transform().setPosition(rotation * Vector3{0, 0, -distanceCurrent} + target->position());
}

void CameraRotation1::calibrateAccelerometer() {
    // The inverse turns the starting reading back onto (0, 0, -1), so later readings are relative
    // to that pose.
    const Quaternion tilt = Quaternion::fromToRotation({0, 0, -1}, Input::acceleration());
    calibrationMatrix = Matrix4x4::trs(Vector3::zero(), tilt, Vector3::one()).inverse();
}

Vector3 CameraRotation1::getAccelerometer(Vector3 accelerator) const {
    return calibrationMatrix.multiplyVector(accelerator);
}

REGISTER_COMPONENT(CameraRotation1);
