/*
 * Keeps a route walker's progress in a few plain fields: which of two states it is in, which
 * waypoint it is on and how much of the wait is left. The two Update methods pair with those
 * states, and the settings beside them give the speed, the clips and the range of the rest.
 * Settings and progress alike go through describe(), so a visitor can reach a walker in the middle
 * of its route.
 */
#pragma once
// An enemy soldier's patrol: walks the route with walk clips, rests at each waypoint with idle
// clips, holds still through the mission's pause and success, and at the end of a one-way route
// switches itself off so the soldier's gun takes over.
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Status;

class PatrolBehavior : public Behaviour {
public:
    // The numbers are written out and the width is fixed, so reordering the names cannot change a
    // value already kept as an integer; a new state belongs in the name list under the class too.
    enum class PatrolBehaviorState : std::int32_t {
        MovingToNextPatrolPoint = 0,
        WaitingForNextMove = 1
    };

    bool stopAtLastPoint = false;
    std::vector<Ref<Transform>> walkPoints;
    float patrolWalkSpeed = 2;
    std::vector<std::shared_ptr<AnimationClip>> patrolWalkAnimationList;
    std::vector<std::shared_ptr<AnimationClip>> patrolIdleAnimationList;
    float delayAtPatrolPointMin = 2;
    float delayAtPatrolPointMax = 5;
    Ref<Status> status;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;
    float timeToWaitBeforeNextMove = 0;
    std::string currentAnimationName;
    float gravityOnTime = 0;
    bool wasPause = false;
    bool isPause1stTime = true;

    // Pairs a name with a reference to the field, so a visitor may read or write it; a new field
    // has to be added here to be seen.
    template <class V>
    void describe(V& v) {
        v("stopAtLastPoint", stopAtLastPoint);
        v("walkPoints", walkPoints);
        v("patrolWalkSpeed", patrolWalkSpeed);
        v("patrolWalkAnimationList", patrolWalkAnimationList);
        v("patrolIdleAnimationList", patrolIdleAnimationList);
        v("delayAtPatrolPointMin", delayAtPatrolPointMin);
        v("delayAtPatrolPointMax", delayAtPatrolPointMax);
        v("status", status);
        v("patrolBehaviorState", patrolBehaviorState);
        v("patrolPointIndex", patrolPointIndex);
        v("timeToWaitBeforeNextMove", timeToWaitBeforeNextMove);
        v("currentAnimationName", currentAnimationName);
        v("gravityOnTime", gravityOnTime);
        v("wasPause", wasPause);
        v("isPause1stTime", isPause1stTime);
    }

    Vector3 GetCurrentDestination() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();
    void PlayRandomWalkAnimation();
    void PlayRandomIdleAnimation();
    void PlayAudioClipAnimalHit(std::shared_ptr<AudioClip> clip, Vector3 position, float volume);

protected:
    void onStart() override;
    void update() override;

private:
    void crossFadeRandom(const std::vector<std::shared_ptr<AnimationClip>>& clips);
    bool hasDestination() const;
};
TORMEVIK_ENUM_NAMES(PatrolBehavior::PatrolBehaviorState, MovingToNextPatrolPoint,
                    WaitingForNextMove)
