/*
 * Walks a soldier round a list of waypoints, resting at each. update settles the global conditions
 * first (time scale, gravity, death, pause, missing route) and only then runs one of two states:
 * moving, which ends within arrival distance, and waiting, which ends when its delay is over and
 * picks the next waypoint. The index, the state and the delay carry the patrol from frame to
 * frame.
 */
#include "enemies/PatrolBehavior.h"

#include "combat/Status.h"
#include "enemies/Route.h"
#include "enemies/WalkerSound.h"
#include "platform/animation/Animation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

namespace {
// Must stay larger than half a frame's step, or a fast walker could keep jumping back and forth
// over the waypoint.
constexpr float kArrivalDistance = 1;
constexpr float kCrossFade = 0.2f;
}  // namespace

void PatrolBehavior::onStart() {
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    patrolPointIndex = 0;
    timeToWaitBeforeNextMove = -1;
    PlayRandomWalkAnimation();
}

void PatrolBehavior::update() {
    // Bullet time belongs to the player's shot; a soldier on patrol puts normal speed back.
    if (Time::timeScale() > 1) Time::setTimeScale(1);
    Time::setTimeScaleAndStep(Time::timeScale());

    Rigidbody* body = getComponent<Rigidbody>();
    // No gravity while a player bullet is in flight, so the body stays where the bullet aims.
    if (body) body->useGravity = !Global::isBulletFired;

    // Death is checked after gravity, so a dead body still gets its gravity switched.
    if (Status* s = status.get(); s && s->hp < 1) return;

    if (Global::isPause || Global::isSuccess) {
        // Only the first paused frame starts an idle clip; otherwise a new fade would begin on
        // each one.
        if (isPause1stTime) {
            if (body) body->setFreezeRotation(false);
            isPause1stTime = false;
            PlayRandomIdleAnimation();
        }
        wasPause = true;
        return;
    }

    isPause1stTime = true;
    // Runs once on resuming: rotation about X and Z is locked again, leaving the body free to turn
    // about Y.
    if (wasPause) {
        wasPause = false;
        if (body)
            body->constraints =
                RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
        PlayRandomWalkAnimation();
    }

    if (!hasDestination()) return;  // no route yet: the level has not sent this soldier out
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint)
        UpdateMovingToNextPatrolPoint();
    else
        UpdateWaitingForNextMove();
}

bool PatrolBehavior::hasDestination() const {
    return route::waypoint(walkPoints, patrolPointIndex) != nullptr;
}

Vector3 PatrolBehavior::GetCurrentDestination() const {
    // With its own position in place of a missing waypoint, the direction comes out as zero and
    // the walker does not turn.
    if (!hasDestination()) return transform().position();
    return walkPoints[patrolPointIndex]->position();
}

void PatrolBehavior::UpdateMovingToNextPatrolPoint() {
    const Vector3 destination = GetCurrentDestination();
    Transform& t = transform();
    const Vector3 d = destination - t.position();
    // A zero vector gives no direction to face.
    if (d.sqrMagnitude() > 0) t.setForward(d);
    // Forward was just aimed at the waypoint, so a local forward step closes in: speed 2 and a
    // 0.02 s frame move it 0.04.
    t.translate(Vector3::forward() * (patrolWalkSpeed * Time::deltaTime()));
    if (Vector3::distance(t.position(), destination) < kArrivalDistance) {
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        timeToWaitBeforeNextMove = Random::range(delayAtPatrolPointMin, delayAtPatrolPointMax);
        PlayRandomIdleAnimation();
    }
}

void PatrolBehavior::UpdateWaitingForNextMove() {
    if (route::waitOver(timeToWaitBeforeNextMove)) {
        patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
        ChooseNextDestination();
        PlayRandomWalkAnimation();
    }
}

void PatrolBehavior::ChooseNextDestination() {
    // In a route of three, index 2 is followed by 3, which wraps to 0.
    patrolPointIndex += 1;
    if (patrolPointIndex >= static_cast<int>(walkPoints.size())) {
        if (stopAtLastPoint) {
            PlayRandomIdleAnimation();
            setEnabled(false);
            Log::info("{} takes position", gameObject().name());
        }
        patrolPointIndex = 0;
    }
}

void PatrolBehavior::PlayRandomWalkAnimation() {
    crossFadeRandom(patrolWalkAnimationList);
}

void PatrolBehavior::PlayRandomIdleAnimation() {
    crossFadeRandom(patrolIdleAnimationList);
}

void PatrolBehavior::crossFadeRandom(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    // An empty list or a null pick leaves the running clip alone.
    if (clips.empty()) return;
    const auto& picked = clips[Random::range(0, static_cast<int>(clips.size()))];
    if (!picked) return;
    currentAnimationName = picked->name;
    if (auto* anim = getComponent<Animation>())
        anim->crossFade(currentAnimationName, kCrossFade, PlayMode::StopAll);
}

void PatrolBehavior::PlayAudioClipAnimalHit(std::shared_ptr<AudioClip> clip, Vector3 position,
                                            float volume) {
    playAnimalHit(clip, position, volume);
}

REGISTER_COMPONENT(PatrolBehavior);
