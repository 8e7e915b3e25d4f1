/*
 * Checks the crew on a timer and, once none is left, deals the ship its whole remaining hp through
 * Status. A following update finds hp at zero and hands the hull and any crew bodies to gravity,
 * once. The two steps meet in isAnyEnemyAlive, which the timer writes and update reads.
 */
#include "combat/ShipControler.h"

#include "combat/Status.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Rigidbody.h"

void ShipControler::onStart() {
    invokeRepeating(&ShipControler::IsAnyShipEnemyAlive, 15, 4);
}

void ShipControler::IsAnyShipEnemyAlive() {
    for (const auto& crew : boatEnemy) {
        if (crew) {
            isAnyEnemyAlive = true;
            return;
        }
    }
    // Cleared again here, or a ship whose crew lived at an earlier check would die afloat.
    isAnyEnemyAlive = false;
    // Damage equal to hp leaves exactly 0. Later checks still call this, but ApplyDamage returns
    // at once for the dead, so the kill is booked once.
    if (Status* health = status.get())
        health->ApplyDamage(health->hp, Vector3{}, ShipTag, transform().position(), true);
}

void ShipControler::update() {
    Status* health = status.get();
    if (!health || health->hp > 0 || !isFirstCycleOfDead || isAnyEnemyAlive) return;
    isFirstCycleOfDead = false;
    if (auto* body = getComponent<Rigidbody>()) {
        body->useGravity = true;
        body->isKinematic = false;
    }
    if (auto* rocking = getComponent<Animator>()) rocking->setEnabled(false);
    for (const auto& crew : boatEnemy) {
        if (Rigidbody* body = crew.get()) body->useGravity = true;
    }
}

void ShipControler::onDestroy() {
    if (OnDestroyed.subscriberCount() > 0) OnDestroyed.raise(id);
}

REGISTER_COMPONENT(ShipControler);
