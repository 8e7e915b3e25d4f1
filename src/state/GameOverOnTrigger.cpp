/*
 * Raises the same flag for trigger and solid contacts, so either collider setup works;
 * GamePlay::update polls the flag and ends the mission.
 */
#include "state/GameOverOnTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "state/Global.h"

void GameOverOnTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("AirCraft")) Global::isGameOver = true;
}

void GameOverOnTrigger::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject().compareTag("AirCraft")) Global::isGameOver = true;
}

REGISTER_COMPONENT(GameOverOnTrigger);
