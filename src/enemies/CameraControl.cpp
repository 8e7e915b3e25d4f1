/*
 * Turns the release of a tap or click into a move order. While the pointer is held, update only
 * records its position; on the first frame without it, a ray from the main camera through that
 * position looks for the floor, and the point found goes to Actor::MoveOrder.
 */
#include "enemies/CameraControl.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kOrderRayLength = 100;

// The primary pointer: the left mouse button or the first finger still down.
bool pointerHeld(Vector2& at) {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        at = t.position;
        return true;
    }
    if (Input::getMouseButton(0)) {
        const Vector3 m = Input::mousePosition();
        at = {m.x, m.y};
        return true;
    }
    // With nothing held, the caller's last position is left untouched, and update aims with it.
    return false;
}
}  // namespace

void CameraControl::onStart() {
    if (actor) actorScript = actor->getComponent<Actor>();
}

void CameraControl::update() {
    const bool held = pointerHeld(pointer_);
    if (held && leftClickFlag) leftClickFlag = false;
    if (held || leftClickFlag) return;
    // Set before the checks below, so a release that misses the floor is used up too.
    leftClickFlag = true;
    Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->screenPointToRay({pointer_.x, pointer_.y, 0});
    if (!Physics::raycast(ray, hit, kOrderRayLength, Layers::kAll)) return;
    if (!hit.collider || !hit.collider->compareTag(floorTag) || !actorScript) return;
    // The order keeps the actor's own height: a floor hit at y 0 with the actor at y 1 gives y 1.
    const Vector3 order{hit.point.x, actorScript->transform().position().y, hit.point.z};
    Log::info("Move order to ({:.2f}, {:.2f}, {:.2f})", order.x, order.y, order.z);
    actorScript->MoveOrder(order);
}

REGISTER_COMPONENT(CameraControl);
