/*
 * Searches each frame until an object with riderTag exists, so the rider may appear later than the
 * seat, then moves it in once and stops looking while it has a rider.
 */
#include "platform/kits/Seat.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PrimitiveColliders.h"

void Seat::update() {
    if (rider_) return;
    if (SceneObject* r = SceneObject::findWithTag(riderTag)) seat(*r);
}

void Seat::seat(SceneObject& r) {
    rider_ = &r;
    if (auto* walker = r.getComponent<CharacterController>()) {
        auto& body = r.addComponent<CapsuleCollider>();
        body.center = walker->center;
        body.height = walker->height;
        body.radius = walker->radius;
        destroy(*walker);
    }
    r.transform().setParent(&transform(), false);
    r.transform().setLocalPosition(Vector3::zero());
    // Must precede the toggle below: the controller's onEnable reads this local yaw as its
    // heading. A controller that is disabled stays so.
    r.transform().setLocalRotation(Quaternion::identity());
    // The look controller takes its heading from the rig when it is enabled.
    if (auto* look = r.getComponent<FirstPersonController>(); look && look->enabled()) {
        look->setEnabled(false);
        look->setEnabled(true);
    }
}

REGISTER_COMPONENT(Seat);
