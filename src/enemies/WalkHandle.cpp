/*
 * Takes an object along its list of waypoints, alternating between backing toward the current one
 * and resting there. Frames are skipped while the mission is paused, won or lost, and while the
 * current waypoint is missing, so the update steps run with a valid target. Arrival draws the rest
 * time, and the end of the rest picks the next index.
 */
#include "enemies/WalkHandle.h"

#include "enemies/Route.h"
#include "enemies/WalkerSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

namespace {
// Aircraft turn wide: a waypoint counts as reached from this far.
constexpr float kArrivalDistance = 5;
}  // namespace

void WalkHandle::onCreate() {
    // Overwrites whatever state and index the fields held, so the walk begins at waypoint 0.
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    patrolPointIndex = 0;
}

void WalkHandle::update() {
    if (Global::isSuccess || Global::isGameOver || Global::isPause) return;
    if (!hasDestination()) return;
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint)
        UpdateMovingToNextPatrolPoint();
    else
        UpdateWaitingForNextMove();
}

bool WalkHandle::hasDestination() const {
    return route::waypoint(patrolPoints, patrolPointIndex) != nullptr;
}

Vector3 WalkHandle::GetCurrentDestination() const {
    if (!hasDestination()) return transform().position();
    return patrolPoints[patrolPointIndex]->position();
}

void WalkHandle::UpdateMovingToNextPatrolPoint() {
    const Vector3 destination = GetCurrentDestination();
    Transform& t = transform();
    // Keeps the height difference, so the model pitches and climbs or sinks straight toward the
    // waypoint.
    const Vector3 d = destination - t.position();
    // The model faces away from its travel, so it backs toward the waypoint.
    if (d.sqrMagnitude() > 0) t.setForward(-d);
    t.translate(Vector3::back() * (patrolWalkSpeed * Time::deltaTime()));
    if (Vector3::distance(t.position(), destination) < kArrivalDistance) {
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        timeToWaitBeforeNextMove = Random::range(delayAtPatrolPointMin, delayAtPatrolPointMax);
    }
}

void WalkHandle::UpdateWaitingForNextMove() {
    if (route::waitOver(timeToWaitBeforeNextMove)) {
        patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
        ChooseNextDestination();
    }
}

void WalkHandle::ChooseNextDestination() {
    patrolPointIndex += 1;
    if (patrolPointIndex >= static_cast<int>(patrolPoints.size())) {
        // Disabling does not leave the method: the index still returns to 0 and the state is
        // already moving, so switching the walker on again restarts the route. With three points
        // this happens when the index reaches 3.
        if (stopAtLastPoint) setEnabled(false);
        patrolPointIndex = 0;
    }
}

void WalkHandle::UseGravity() {
    if (auto* body = getComponent<Rigidbody>()) body->useGravity = true;
}

void WalkHandle::PlayAudioClipAnimalHit(std::shared_ptr<AudioClip> clip, Vector3 position,
                                        float volume) {
    playAnimalHit(clip, position, volume);
}

REGISTER_COMPONENT(WalkHandle);
REGISTER_MESSAGE(WalkHandle, UseGravity);
