/*
 * Moves a model tail first around a closed loop of waypoints, one state step per unpaused frame.
 * Moving ends on arrival by drawing a random rest; waiting counts that rest down, then advances
 * the index and returns to moving. Both halves share the state, index and timer, so these have to
 * change together.
 */
#include "enemies/PatrolBehavior2.h"

#include "enemies/Route.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "state/Global.h"

namespace {
constexpr float kArrivalDistance = 5;
// The inner model's heading while the walker flies it.
constexpr float kInnerYaw = 280;
}  // namespace

void PatrolBehavior2::onCreate() {
    // Waiting with the wait already over: the first step moves on, so waypoint 1 is first.
    patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
    // With three waypoints the index goes from 0 to 1 on that first step; with one it wraps
    // straight back to 0.
    timeToWaitBeforeNextMove = -1;
}

void PatrolBehavior2::onEnable() {
    if (heliInner) heliInner->setLocalEulerAngles({0, kInnerYaw, 0});
}

void PatrolBehavior2::onDisable() {
    if (heliInner) heliInner->setLocalEulerAngles({0, 0, 0});
}

void PatrolBehavior2::update() {
    if (Global::isPause) return;
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint)
        UpdateMovingToNextPatrolPoint();
    else
        UpdateWaitingForNextMove();
}

Transform* PatrolBehavior2::GetCurrentDestinationTf() const {
    return route::waypoint(walkPoints, patrolPointIndex);
}

Vector3 PatrolBehavior2::GetCurrentDestination() const {
    Transform* target = GetCurrentDestinationTf();
    return target ? target->position() : transform().position();
}

void PatrolBehavior2::UpdateMovingToNextPatrolPoint() {
    if (!GetCurrentDestinationTf()) return;
    const Vector3 destination = GetCurrentDestination();
    Transform& t = transform();
    // Points from the waypoint to the walker, so the model's front looks away and the backward
    // step below closes the distance.
    Vector3 facing = t.position() - destination;
    facing.y = 0;  // stays level however high the waypoint is
    if (facing.sqrMagnitude() > 0) t.setForward(facing);
    t.translate(Vector3::back() * (walkSpeed * Time::deltaTime()));
    // Height counts here although the travel is level, so a waypoint must lie less than 5 units
    // above or below the walker to be reached.
    if (Vector3::distance(t.position(), destination) < kArrivalDistance) {
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        timeToWaitBeforeNextMove = Random::range(delayAtPatrolPointMin, delayAtPatrolPointMax);
    }
}

void PatrolBehavior2::UpdateWaitingForNextMove() {
    if (route::waitOver(timeToWaitBeforeNextMove)) {
        patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
        ChooseNextDestination();
    }
}

void PatrolBehavior2::ChooseNextDestination() {
    patrolPointIndex += 1;
    if (patrolPointIndex >= static_cast<int>(walkPoints.size())) patrolPointIndex = 0;
}

REGISTER_COMPONENT(PatrolBehavior2);
