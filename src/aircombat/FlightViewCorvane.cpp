/*
 * Holds two camera behaviours. FlightViewCorvane finds a target, trails it in the physics step and
 * keeps the list that SwitchCameras steps through; its update acts once the mission has ended,
 * turning this camera on if no listed one is. CameraSwayCorvane offsets a child camera from its
 * rest pose by its parent's movement since the last step.
 */
#include "aircombat/FlightViewCorvane.h"

#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/PlayerManagerCorvane.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/Global.h"

#include <cmath>

namespace {
// Camera and listener change together, so the sound is heard from the view being shown. An object
// lacking either part is accepted.
void switchOn(SceneObject& o, bool on) {
    if (auto* camera = o.getComponent<Camera>()) camera->setEnabled(on);
    if (auto* listener = o.getComponent<AudioListener>()) listener->setEnabled(on);
}
}  // namespace

void FlightViewCorvane::onCreate() {
    // Appended after any entries the list already holds, so this camera need not be at index 0.
    AddCamera(gameObject());
}

void FlightViewCorvane::onStart() {
    if (!Target) {
        if (auto* player = findObjectOfType<PlayerManagerCorvane>()) Target = &player->gameObject();
    }
}

void FlightViewCorvane::AddCamera(SceneObject& cam) {
    Cameras.emplace_back(&cam);
}

void FlightViewCorvane::SwitchCameras() {
    indexCamera += 1;
    // Wraps round: with three cameras the index goes 0, 1, 2, 0. An empty list leaves it at 0,
    // which the size check below then rejects.
    if (indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;
    // All are switched off before the chosen one goes on, so two listed listeners are not left on
    // together.
    for (auto& entry : Cameras)
        if (SceneObject* o = entry.get()) switchOn(*o, false);
    if (indexCamera < static_cast<int>(Cameras.size())) {
        if (SceneObject* o = Cameras[static_cast<std::size_t>(indexCamera)].get()) switchOn(*o, true);
    }
}

void FlightViewCorvane::fixedUpdate() {
    SceneObject* target = Target.get();
    if (!target) return;
    const float dt = Time::fixedDeltaTime();
    const Transform& t = target->transform();
    transform().lookAt(t.position() + t.forward() * Offset.x);
    const Vector3 wanted = -t.forward() + t.up() * Offset.y;
    // The offset direction is smoothed rather than the position, so the camera swings round behind
    // a turning plane. With Offset.y 0.5 and Offset.z 10 it settles 10 units behind and 5 above.
    positionTargetUp = Vector3::lerp(positionTargetUp, wanted, dt * TurnSpeedMult);
    const Vector3 goal = t.position() + positionTargetUp * Offset.z;
    const float d = Vector3::distance(transform().position(), goal);
    // The blend grows with distance, so a camera left far behind catches up faster: at 20 units
    // and a 0.02 s step it is 0.2, a move of 4 units; at 2 units it is 0.02, a move of 0.04.
    transform().setPosition(Vector3::lerp(transform().position(), goal, dt * d * FollowSpeedMult));
}

void FlightViewCorvane::update() {
    if (!Global::isSuccess && !Global::isGameOver) return;
    // The followed plane may be gone by now, so another one is looked for; with none the view
    // stays as it is.
    if (!Target) {
        auto* plane = findObjectOfType<FlightSystemCorvane>();
        if (!plane) return;
        Target = &plane->gameObject();
    }
    for (auto& entry : Cameras) {
        if (SceneObject* o = entry.get()) {
            if (auto* camera = o->getComponent<Camera>(); camera && camera->enabled()) return;
        }
    }
    switchOn(gameObject(), true);
}

void CameraSwayCorvane::onCreate() {
    // Sway is added to this stored rest pose and not to the current one, so the offsets cannot
    // pile up.
    positionTemp = transform().localPosition();
    rotationTemp = transform().localRotation();
}

void CameraSwayCorvane::fixedUpdate() {
    Transform* parent = transform().parent();
    if (!parent) return;
    const float dt = Time::fixedDeltaTime();
    const float t = Time::time();
    // Cosine and sine of one phase make the wobble circle. The rate comes from the previous step's
    // speed: 100 units per second gives 5 radians per second.
    const float a = std::cos(t * parentMagnitude) * dt;
    const float b = std::sin(t * parentMagnitude) * dt;
    // The clamp to length 1 also tames the first step, when no parent position has been remembered
    // yet.
    parentPositionMagnitude = Vector3::clampMagnitude(parent->position() - parentPositionTemp, 1);
    // Raw differences of angles in [0, 360): a crossing of 0 jerks for one step.
    parentRotationMagnitude = parent->localRotation().eulerAngles() - parentRotationTemp.eulerAngles();
    if (auto* body = parent->gameObject().getComponent<Rigidbody>())
        parentMagnitude = body->velocity().magnitude() * 0.05f;
    transform().setLocalPosition(positionTemp + Vector3(a, parentPositionMagnitude.y, b) *
                                                    SwaySensitivity * dt);
    const Vector3 e = rotationTemp.eulerAngles();
    const Quaternion wanted = Quaternion::euler(e.x + parentRotationMagnitude.x + a,
                                                e.y + parentRotationMagnitude.y,
                                                e.z + parentRotationMagnitude.z + b);
    transform().setLocalRotation(
        Quaternion::lerp(transform().localRotation(), wanted, dt * SwaySensitivity));
    // Stored last, so the next step's differences span exactly one step.
    parentPositionTemp = parent->position();
    parentRotationTemp = parent->localRotation();
}

REGISTER_COMPONENT(FlightViewCorvane);
REGISTER_COMPONENT(CameraSwayCorvane);
