#pragma once
// The waypoint walker of aircraft and spawned walkers: flies or walks its route, rests at each
// point for a random time, loops or stops at the end. The model faces away from its travel.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;

class WalkHandle : public Behaviour {
public:
    enum class PatrolBehaviorState : std::int32_t {
        MovingToNextPatrolPoint = 0,
        WaitingForNextMove = 1
    };

    std::vector<Ref<Transform>> patrolPoints;
    float patrolWalkSpeed = 2;
    float delayAtPatrolPointMin = 2;
    float delayAtPatrolPointMax = 5;
    bool stopAtLastPoint = false;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;
    float timeToWaitBeforeNextMove = 0;

    template <class V>
    void describe(V& v) {
        v("patrolPoints", patrolPoints);
        v("patrolWalkSpeed", patrolWalkSpeed);
        v("delayAtPatrolPointMin", delayAtPatrolPointMin);
        v("delayAtPatrolPointMax", delayAtPatrolPointMax);
        v("stopAtLastPoint", stopAtLastPoint);
        v("patrolBehaviorState", patrolBehaviorState);
        v("patrolPointIndex", patrolPointIndex);
        v("timeToWaitBeforeNextMove", timeToWaitBeforeNextMove);
    }

    Vector3 GetCurrentDestination() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();
    void UseGravity();
    void PlayAudioClipAnimalHit(std::shared_ptr<AudioClip> clip, Vector3 position, float volume);

protected:
    void onCreate() override;
    void update() override;

private:
    bool hasDestination() const;
};
TORMEVIK_ENUM_NAMES(WalkHandle::PatrolBehaviorState, MovingToNextPatrolPoint, WaitingForNextMove)
