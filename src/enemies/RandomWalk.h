/*
 * Holds a wandering component's settings and its running state side by side as public fields. The
 * describe template hands each of them, under its own name, to a visitor, so a visitor meets
 * targetPosition and playerStatus just as it meets Speed. The lifecycle overrides are protected
 * and the two helpers private, which leaves the collider checks as the behaviour other code can
 * call.
 */
#pragma once
// A scattered clone's wander: walks to random spots within walkRange of where it started,
// turning aside from obstacles, and stands idle while the mission is stopped.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class AnimationClip;
class Status;

class RandomWalk : public Behaviour {
public:
    enum class PLAYER_STATUS : std::int32_t { IDLE = 0, WALK = 1 };

    float delayAtPatrolPointMin = 2;  // not used
    Ref<Transform> Myself;
    float Speed = 3;
    std::vector<std::shared_ptr<AnimationClip>> walkAnimation;
    Ref<Status> status;
    int timethink = 10;
    Vector3 targetPosition;
    Vector3 positionFrom1StTime;
    std::vector<std::shared_ptr<AnimationClip>> patrolIdleAnimationList;
    float timeToWaitBeforeNextMove = 0;  // not used
    bool DebugMode = false;
    PLAYER_STATUS playerStatus = PLAYER_STATUS::IDLE;
    float walkRange = 50;
    bool isPause1stTime = true;
    bool wasPause = false;
    std::uint32_t mask = 0;
    float turnDisFromCollider = 10;

    RandomWalk();

    // V needs only to be callable with a name and a field. The fields go in as non-const lvalues,
    // so a visitor can write them as well as read them; a field left off this list is invisible to
    // it.
    template <class V>
    void describe(V& v) {
        v("delayAtPatrolPointMin", delayAtPatrolPointMin);
        v("Myself", Myself);
        v("Speed", Speed);
        v("walkAnimation", walkAnimation);
        v("status", status);
        v("timethink", timethink);
        v("targetPosition", targetPosition);
        v("positionFrom1StTime", positionFrom1StTime);
        v("patrolIdleAnimationList", patrolIdleAnimationList);
        v("timeToWaitBeforeNextMove", timeToWaitBeforeNextMove);
        v("DebugMode", DebugMode);
        v("playerStatus", playerStatus);
        v("walkRange", walkRange);
        v("isPause1stTime", isPause1stTime);
        v("wasPause", wasPause);
        v("mask", mask);
        v("turnDisFromCollider", turnDisFromCollider);
    }

    bool CheckCollider();
    bool CheckColliderForPoints(Vector3 endPoint);

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    void playIdle();
    Vector3 awayFromHere(Vector3 candidate) const;
};
// Repeats the enumerators by hand, so a new status has to be added here too.
TORMEVIK_ENUM_NAMES(RandomWalk::PLAYER_STATUS, IDLE, WALK)
