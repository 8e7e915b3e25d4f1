#pragma once
// An AI pilot: puts its plane on autopilot, picks a target among tagged objects, steers by the
// flight model's follow point, fires in its attack cone, breaks away when close and flies back
// to the battle centre when it strays. AILookCorvane aims a gun that does not fly;
// BattleCenterCorvane marks the centre of the fight.
#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <limits>
#include <string>
#include <vector>

class BattleCenterCorvane : public Behaviour {
public:
    bool FixedFloor = true;

    template <class V>
    void describe(V& v) {
        v("FixedFloor", FixedFloor);
    }
};

enum class AIState { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
TORMEVIK_ENUM_NAMES(AIState, Idle, Patrol, Attacking, TurnPosition)

enum class TargetBehavior { Static = 0, Moving = 1, Flying = 2 };
TORMEVIK_ENUM_NAMES(TargetBehavior, Static, Moving, Flying)

class AIControllerCorvane : public Behaviour {
public:
    std::vector<std::string> TargetTag;
    Ref<SceneObject> Target;
    float TimeToLock = 0;
    float AttackDirection = 0.5f;
    float DistanceLock = std::numeric_limits<float>::max();
    float DistanceAttack = 300;
    Vector3 BattlePosition;
    Ref<BattleCenterCorvane> CenterOfBattle;
    float FlyDistance = 1000;
    AIState AIstate = AIState::Patrol;
    int WeaponSelected = 0;
    int AttackRate = 80;
    float timestatetemp = 0;
    float timetolockcount = 0;
    Ref<FlightSystemCorvane> flight;
    bool attacking = false;
    Vector3 directionTurn;
    TargetBehavior targetHavior = TargetBehavior::Static;
    Vector3 targetpositionTemp;
    float dot = 0;
    // Speed of the pilot's rounds, for leading a moving target (0: aim at where it is).
    float LeadSpeed = 0;

    template <class V>
    void describe(V& v) {
        v("TargetTag", TargetTag);
        v("Target", Target);
        v("TimeToLock", TimeToLock);
        v("AttackDirection", AttackDirection);
        v("DistanceLock", DistanceLock);
        v("DistanceAttack", DistanceAttack);
        v("BattlePosition", BattlePosition);
        v("CenterOfBattle", CenterOfBattle);
        v("FlyDistance", FlyDistance);
        v("AIstate", AIstate);
        v("WeaponSelected", WeaponSelected);
        v("AttackRate", AttackRate);
        v("timestatetemp", timestatetemp);
        v("timetolockcount", timetolockcount);
        v("flight", flight);
        v("attacking", attacking);
        v("directionTurn", directionTurn);
        v("targetHavior", targetHavior);
        v("targetpositionTemp", targetpositionTemp);
        v("dot", dot);
        v("LeadSpeed", LeadSpeed);
    }

    void TargetBehaviorCal();
    bool shootTarget(Vector3 targetPos);
    void turnPosition();
    void gotoCenter();
    // Where to aim at the target: where it will be when a round gets there, for a moving one.
    Vector3 aimPoint(const SceneObject& target) const;

protected:
    void onStart() override;
    void update() override;

private:
    int weaponCount() const;
    Vector3 targetVelocity_;
};

class AILookCorvane : public Behaviour {
public:
    std::vector<std::string> TargetTag{"Enemy"};
    int indexWeapon = 0;
    Ref<SceneObject> target;
    Ref<WeaponControllerCorvane> weapon;
    float timeAIattack = 0;

    template <class V>
    void describe(V& v) {
        v("TargetTag", TargetTag);
        v("indexWeapon", indexWeapon);
        v("target", target);
        v("weapon", weapon);
        v("timeAIattack", timeAIattack);
    }

protected:
    void onStart() override;
    void update() override;
};
