/*
 * Hands the mission over from the helicopter to the player character, either when a playerTag
 * collider enters the trigger or when the skip button is clicked. Both paths go through
 * putPlayerDown, which creates the menus and the character and refills the shared health. Arrival
 * also stores isfirstTime as false, which makes onStart show the skip button in later runs.
 */
#include "vehicles/StopHeli.h"

#include "enemies/ObjectShow.h"
#include "enemies/WalkHandle.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/StoredValues.h"

void StopHeli::onStart() {
    isfirstTime = stored::isfirstTime.get();
    if (!isfirstTime && btnSkip) btnSkip->setActive(true);
}

void StopHeli::putPlayerDown() {
    if (GameOn) {
        Transform* parent = parentObject ? &parentObject->transform() : nullptr;
        currnetMenus = &instantiate(*GameOn, parent, false);
    }
    if (healtbar) healtbar->setActive(true);
    if (PlyerGenPos)
        instantiate(*Player, PlyerGenPos->position(), Quaternion::euler(0, 30, 0));
    Global::playerHealth = 100;
}

void StopHeli::onTriggerEnter(Collider& other) {
    if (other.tag() != playerTag) return;
    // The collider may sit on a child, so the route and the body are looked up on the object that
    // owns the Rigidbody.
    SceneObject& entering = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject()
                                                      : other.gameObject();
    if (Player) {
        putPlayerDown();
        stored::isfirstTime.set(false);
        saveStore();
        // The button belongs with the player character; a scene without one only loses it.
        if (btnSkip) btnSkip->setActive(false);
    }
    if (auto* route = entering.getComponent<WalkHandle>()) destroy(*route);
    if (destroyObject) destroy(entering);
    if (garvityOn) {
        if (auto* body = entering.getComponent<Rigidbody>()) {
            body->useGravity = true;
            body->drag = 4;
        }
    }
}

// Skipping ends the approach by destroying the helicopter itself; the stored first-run flag is
// left as it is.
void StopHeli::btnSkipClick() {
    if (btnSkip) btnSkip->setActive(false);
    if (Player) putPlayerDown();
    if (SceneObject* heli = SceneObject::findWithTag("PlayerHeli")) {
        hali = heli;
        Log::info("{}", heli->name());
        destroy(*heli);
    }
    if (ObjectShow* show = ShowObj.get()) show->ShowObject();
}

REGISTER_COMPONENT(StopHeli);
REGISTER_MESSAGE(StopHeli, btnSkipClick);
