/*
 * Keeps the camera on a sphere around the pivot: lateUpdate advances the yaw, limits radius and
 * pitch, then derives rotation and position from them, so anything else that moves the camera is
 * overwritten. onStart has to run first, since it finds the pivot and sets the limits; without a
 * pivot lateUpdate does nothing.
 */
#include "combat/CameraRotation.h"

#include "platform/content/ContentLookups.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

float CameraRotation::ClampAngle(float angle, float min, float max) {
    // At most one turn is added or removed: 370 becomes 10, which limits of 20 and 25 then raise
    // to 20.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::clamp(angle, min, max);
}

void CameraRotation::RotateHeliUpAndDown() {
    if (isxAngleAchived) {
        distanceCurrent += Time::deltaTime();
        if (distanceCurrent >= distanceMax) isxAngleAchived = false;
    } else {
        distanceCurrent -= Time::deltaTime();
        if (distanceCurrent <= distanceMin) isxAngleAchived = true;
    }
}

void CameraRotation::calibrateAccelerometer() {
    const Quaternion rest = Quaternion::fromToRotation({0, 0, -1}, Input::acceleration());
    // The inverse turns the present reading back to (0, 0, -1), so later readings are measured
    // from this tilt.
    calibrationMatrix = Matrix4x4::trs(Vector3::zero(), rest, Vector3::one()).inverse();
}

Vector3 CameraRotation::getAccelerometer(Vector3 accelerator) const {
    return calibrationMatrix.multiplyVector(accelerator);
}

void CameraRotation::onStart() {
    if (!target) {
        if (SceneObject* pivot = SceneObject::find("RotatePoint")) target = &pivot->transform();
    }
    // Equal limits pin the orbit: with distance 60, the first clamp in lateUpdate lifts a
    // distanceCurrent of 12.5 straight to 60.
    distanceMin = distanceMax = distance;
    yMinLimit = yMaxLimit = height;
    calibrateAccelerometer();
    const Vector3 angles = transform().rotation().eulerAngles();
    x = angles.y;
    y = angles.x;
    distanceCurrent = distanceInitial;
    if (auto* body = getComponent<Rigidbody>()) body->setFreezeRotation(true);
}
// The orbit's pivot: only scenes with aircraft-borne levels have one, and elsewhere the camera
// stays where the rig put it.
CONTENT_LOOKUP_SOMEWHERE(CameraRotation, "RotatePoint");

void CameraRotation::lateUpdate() {
    if (Global::isPause || Global::isSuccess || Global::isGameOver || !target) return;
    x += (right ? 1.0f : -1.0f) * rotationSpeed * Time::deltaTime();
    distanceCurrent = Mathf::clamp(distanceCurrent, distanceMin, distanceMax);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quaternion rotation = Quaternion::euler(y, x, 0);
    transform().setRotation(rotation);
    // Backing off along the rotated forward axis keeps the pivot in the centre of the view at
    // every yaw.
    transform().setPosition(target->position() + rotation * Vector3(0, 0, -distanceCurrent));
}

REGISTER_COMPONENT(CameraRotation);
REGISTER_MESSAGE(CameraRotation, RotateHeliUpAndDown);
