/*
 * Runs a pilot as a four-state machine, and a turning gun as a simple look-and-fire loop. Each
 * frame the pilot refreshes its estimate of the target's motion and then acts on its state: Patrol
 * looks for a target, Attacking follows it, TurnPosition breaks away and Idle flies back to the
 * centre. The states steer by moving the flight component's PositionTarget. timestatetemp holds
 * the time the current state or turn began, and shootTarget can change the state itself through
 * turnPosition.
 */
#include "aircombat/AIControllerCorvane.h"

#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kFar = 2147483648.0f;  // 2^31
}

void AIControllerCorvane::onStart() {
    timetolockcount = Time::time();
    flight = getComponent<FlightSystemCorvane>();
    if (FlightSystemCorvane* f = flight.get()) f->AutoPilot = true;
    timestatetemp = 0;
    if (!CenterOfBattle) CenterOfBattle = findObjectOfType<BattleCenterCorvane>();
}

// Gives 0 when the flight component or its weapon control is absent, so callers use max(1, count)
// to keep the range they draw from non-empty.
int AIControllerCorvane::weaponCount() const {
    const FlightSystemCorvane* f = flight.get();
    const WeaponControllerCorvane* w = f ? f->WeaponControl.get() : nullptr;
    return w ? static_cast<int>(w->WeaponLists.size()) : 0;
}

void AIControllerCorvane::update() {
    FlightSystemCorvane* f = flight.get();
    if (!f) return;
    if (BattleCenterCorvane* centre = CenterOfBattle.get())
        BattlePosition = centre->transform().position();
    // Must come before the switch: Attacking calls aimPoint, which reads the motion class and
    // velocity worked out here.
    TargetBehaviorCal();
    const float now = Time::time();
    const Vector3 here = transform().position();

    switch (AIstate) {
        case AIState::Idle:
            if (Vector3::distance(here, f->PositionTarget) <= FlyDistance) {
                AIstate = AIState::Patrol;
                timestatetemp = now;
            }
            break;
        case AIState::Patrol:
            for (const std::string& tag : TargetTag) {
                const auto objects = SceneObject::findGameObjectsWithTag(tag);
                if (objects.empty()) continue;
                float best = kFar;
                for (SceneObject* o : objects) {
                    if (!o->alive()) continue;
                    if (now > timetolockcount + TimeToLock) {
                        const float dist = Vector3::distance(here, o->transform().position());
                        // The first candidate to win the roll is kept, since !Target shuts out
                        // later ones. The roll passes about one time in five.
                        if (dist < DistanceLock && dist < best && !Target &&
                            Random::range(0, 100) > 80) {
                            Target = o;
                            f->FollowTarget = true;
                            AIstate = AIState::Attacking;
                            timestatetemp = now;
                            WeaponSelected = Random::range(0, std::max(1, weaponCount()));
                            best = dist;
                        }
                    }
                    // Runs for each living object, locked or not, so a patrolling plane can fire
                    // before it has a Target, or break away when the object is close.
                    shootTarget(o->transform().position());
                }
            }
            break;
        case AIState::Attacking:
            if (SceneObject* t = Target.get()) {
                f->PositionTarget = aimPoint(*t);
                // False means in range but outside the cone. The pilot puts up with that for 5
                // seconds if it has had an object in its cone since the last turn, otherwise 7,
                // then turns away.
                if (!shootTarget(f->PositionTarget) &&
                    now > timestatetemp + (attacking ? 5.0f : 7.0f))
                    turnPosition();
            } else {
                AIstate = AIState::Patrol;
                timestatetemp = now;
            }
            // Tested last so that straying wins over a turn begun just above: gotoCenter
            // overwrites the state and drops the target.
            if (Vector3::distance(BattlePosition, here) > FlyDistance) gotoCenter();
            break;
        case AIState::TurnPosition: {
            // If no target is held when the turn ends, Attacking falls back to Patrol on the next
            // frame.
            if (now > timestatetemp + 7) {
                timestatetemp = now;
                AIstate = AIState::Attacking;
            }
            if (Vector3::distance(BattlePosition, here) > FlyDistance) gotoCenter();
            Vector3 p = f->PositionTarget;
            const float y0 = p.y;
            if (targetHavior == TargetBehavior::Static) directionTurn.y = 0;
            // The follow point moves on from its own last place, not from the plane's. At Speed 50
            // a height of 100 becomes 125 after one frame.
            p = p + (transform().forward() + directionTurn) * f->Speed;
            p.y = y0 + f->Speed * 0.5f;
            f->PositionTarget = p;
            break;
        }
    }
}

// Compares the target's place with the one kept from the last call, so it has to run once per
// frame for deltaTime to match the gap. Without a target the last class and velocity stay.
void AIControllerCorvane::TargetBehaviorCal() {
    if (SceneObject* t = Target.get()) {
        const Vector3 now = t->transform().position();
        const Vector3 d = targetpositionTemp - now;
        const float h0 = targetpositionTemp.y, h1 = now.y;
        targetpositionTemp = now;
        if (d == Vector3::zero()) {
            targetHavior = TargetBehavior::Static;
            targetVelocity_ = Vector3::zero();
        } else {
            targetHavior = std::abs(h0 - h1) > 0.5f ? TargetBehavior::Flying : TargetBehavior::Moving;
            const float dt = Time::deltaTime();
            // d points from the new place back to the old, hence the minus: going from x = 10 to
            // 12 in 0.02 s gives d = -2, and -2 * -50 = 100.
            targetVelocity_ = dt > 0 ? d * (-1 / dt) : Vector3::zero();
        }
    }
    BattleCenterCorvane* centre = CenterOfBattle.get();
    FlightSystemCorvane* f = flight.get();
    if (centre && centre->FixedFloor && f && f->PositionTarget.y < BattlePosition.y)
        f->PositionTarget.y = BattlePosition.y;
}

// The flight time uses the distance to where the target is now, so the lead is an estimate: 600
// away at LeadSpeed 300 is 2 seconds, and a target moving at 50 is led by 100. A Rigidbody's
// velocity is preferred to the frame-to-frame one.
Vector3 AIControllerCorvane::aimPoint(const SceneObject& target) const {
    const Vector3 at = target.transform().position();
    if (LeadSpeed <= 0 || targetHavior == TargetBehavior::Static) return at;
    Vector3 v = targetVelocity_;
    if (auto* body = target.getComponent<Rigidbody>()) v = body->velocity();
    const float t = Vector3::distance(transform().position(), at) / LeadSpeed;
    return at + v * t;
}

bool AIControllerCorvane::shootTarget(Vector3 targetPos) {
    const Vector3 here = transform().position();
    dot = Vector3::dot((targetPos - here).normalized(), transform().forward());
    const float dist = Vector3::distance(targetPos, here);
    FlightSystemCorvane* f = flight.get();
    // The negated test makes a NaN distance count as out of range.
    if (!(dist <= DistanceAttack)) {
        if (f) f->SpeedUp();
        return true;
    }
    const int count = weaponCount();
    // dot is the cosine of the angle off the nose, so 0.5 allows 60 degrees to each side.
    if (dot < AttackDirection) {
        WeaponSelected = Random::range(0, std::max(1, count));
        return false;
    }
    attacking = true;
    // The chance is per call, not per second: at 80, about four calls in five launch.
    if (AttackRate >= Random::range(0, 100)) {
        if (WeaponControllerCorvane* w = f ? f->WeaponControl.get() : nullptr)
            w->LaunchWeapon(WeaponSelected);
    }
    if (dist < DistanceAttack / 3) turnPosition();
    return true;
}

void AIControllerCorvane::turnPosition() {
    directionTurn = Vector3(static_cast<float>(Random::range(-2, 1) + 1),
                            static_cast<float>(Random::range(-2, 1) + 1),
                            static_cast<float>(Random::range(-2, 1) + 1));
    AIstate = AIState::TurnPosition;
    timestatetemp = Time::time();
    attacking = false;
}

// Idle measures its distance to PositionTarget, so the centre has to be put there for the plane to
// fly home before it patrols again.
void AIControllerCorvane::gotoCenter() {
    if (FlightSystemCorvane* f = flight.get()) f->PositionTarget = BattlePosition;
    AIstate = AIState::Idle;
    timestatetemp = Time::time();
    Target = nullptr;
}

void AILookCorvane::onStart() {
    weapon = getComponent<WeaponControllerCorvane>();
}

void AILookCorvane::update() {
    const float now = Time::time();
    if (SceneObject* t = target.get()) {
        const Vector3 to = t->transform().position() - transform().position();
        // Turns by a share of the angle left, 6 percent in a 0.02 s frame, so the gun slows as it
        // lines up.
        transform().setRotation(Quaternion::lerp(transform().rotation(),
                                                 Quaternion::lookRotation(to),
                                                 3 * Time::deltaTime()));
        if (Vector3::dot(transform().forward(), to.normalized()) > 0.9f) {
            if (WeaponControllerCorvane* w = weapon.get()) w->LaunchWeapon(indexWeapon);
        }
        if (now > timeAIattack + 3) target = nullptr;  // look again for the nearest
        return;
    }
    for (const std::string& tag : TargetTag) {
        const auto objects = SceneObject::findGameObjectsWithTag(tag);
        if (objects.empty()) continue;
        float best = kFar;
        for (SceneObject* o : objects) {
            const float dist = Vector3::distance(o->transform().position(), transform().position());
            if (dist < best) {
                target = o;
                if (WeaponControllerCorvane* w = weapon.get())
                    indexWeapon = Random::range(0, std::max(1, static_cast<int>(w->WeaponLists.size())));
                timeAIattack = now;
                best = dist;
            }
        }
    }
}

REGISTER_COMPONENT(AIControllerCorvane);
REGISTER_COMPONENT(AILookCorvane);
REGISTER_COMPONENT(BattleCenterCorvane);
