#pragma once
// A waypoint walker for models that face away from their travel (helicopters): it backs level
// toward each waypoint, rests there, and loops. An inner model part may be turned while it runs.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

class PatrolBehavior2 : public Behaviour {
public:
    enum class PatrolBehaviorState : std::int32_t {
        MovingToNextPatrolPoint = 0,
        WaitingForNextMove = 1
    };

    std::vector<Ref<Transform>> walkPoints;
    float walkSpeed = 2;
    float delayAtPatrolPointMin = 2;
    float delayAtPatrolPointMax = 5;
    Ref<Transform> heliInner;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;
    float timeToWaitBeforeNextMove = 0;

    template <class V>
    void describe(V& v) {
        v("walkPoints", walkPoints);
        v("walkSpeed", walkSpeed);
        v("delayAtPatrolPointMin", delayAtPatrolPointMin);
        v("delayAtPatrolPointMax", delayAtPatrolPointMax);
        v("heliInner", heliInner);
        v("patrolBehaviorState", patrolBehaviorState);
        v("patrolPointIndex", patrolPointIndex);
        v("timeToWaitBeforeNextMove", timeToWaitBeforeNextMove);
    }

    Vector3 GetCurrentDestination() const;
    // Null when the route is empty.
    Transform* GetCurrentDestinationTf() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};
TORMEVIK_ENUM_NAMES(PatrolBehavior2::PatrolBehaviorState, MovingToNextPatrolPoint,
                    WaitingForNextMove)
