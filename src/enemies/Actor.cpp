/*
 * Walks an object along a planned path in small steps. MoveOrder stores the goal, plans to it
 * through SetTarget and switches to MOVING. From then on update turns the object, replans on a
 * timer and either loads a path point or lets MoveToward walk to it; onNode chooses between the
 * two and nodeIndex says which point to load. Arriving at the goal itself sets the state back to
 * IDLE.
 */
#include "enemies/Actor.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "state/Global.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStepInterval = 0.01f;  // a moving step runs at most this often
constexpr float kReplanInterval = 1;    // seconds of elapsed time between plans
constexpr float kTurnRate = 9;          // slerp factor per second
constexpr float kArrival = 0.1f;        // x and z within this of a point: reached
constexpr float kOrderInterval = 2;     // orders closer than this to the last are dropped
}  // namespace

void Actor::onCreate() {
    IS_MOVING = false;
    DebugMode = Global::IS_DEBUG_MODE;
    control = getComponent<NodeControl>();
}

void Actor::update() {
    const float dt = Time::deltaTime();
    // A distance for this frame, not a rate: 0.02 s with a multiplier of 5 gives 0.1 units.
    m_speed = dt * m_speed_multi;
    elapsedTime += dt;
    if (elapsedTime <= OldTime) return;

    if (state == State::IDLE) {
        if (wasMoving) {
            wasMoving = false;
            IS_MOVING = false;
        }
        return;
    }

    wasMoving = true;
    IS_MOVING = true;
    Transform& t = transform();
    const Vector3 toNode = currNode - t.position();
    // Standing on the point leaves no direction to look in, so the heading is kept.
    if (toNode.magnitude() >= 1e-5f) {
        const Quaternion turned =
            Quaternion::slerp(t.rotation(), Quaternion::lookRotation(toNode), dt * kTurnRate);
        t.setEulerAngles({0, turned.eulerAngles().y, 0});
    }
    OldTime = elapsedTime + kStepInterval;
    if (checkTime < elapsedTime) {
        checkTime = elapsedTime + kReplanInterval;
        SetTarget();
    }
    if (!path) return;
    // Loading a point uses up this step; walking toward it begins with the next one.
    if (onNode) {
        onNode = false;
        if (nodeIndex < static_cast<int>(path->size())) currNode = (*path)[nodeIndex];
    } else {
        MoveToward();
    }
}

void Actor::SetTarget() {
    // A missing control counts as no route: update then stays MOVING without walking and tries
    // again at the next replan.
    path = control ? control->Path(transform().position(), m_target) : std::nullopt;
    onNode = true;
    nodeIndex = 0;
}

void Actor::MoveToward() {
    if (DebugMode && path) {
        for (std::size_t i = 1; i < path->size(); ++i)
            Log::info("Actor {} path ({:.2f}, {:.2f}) -> ({:.2f}, {:.2f})", gameObject().name(),
                      (*path)[i - 1].x, (*path)[i - 1].z, (*path)[i].x, (*path)[i].z);
    }
    Transform& t = transform();
    const Vector3 p = t.position();
    if (std::abs(p.x - currNode.x) < kArrival && std::abs(p.z - currNode.z) < kArrival) {
        // Only the ordered point itself ends the walk; arriving at another one asks for the next
        // index.
        if (m_target == currNode) {
            state = State::IDLE;
        } else {
            nodeIndex += 1;
            onNode = true;
        }
    }
    // Never past the point: a long frame would otherwise step over it and back for ever.
    const Vector3 toNode = currNode - p;
    // With m_speed 0.1 and 0.04 units left, the step is 0.04.
    const float step = std::min(m_speed, toNode.magnitude());
    t.setPosition(p + toNode.normalized() * step);
}

void Actor::MoveOrder(Vector3 pos) {
    if (!(Time::time() > newOrderDelay + kOrderInterval)) return;
    newOrderDelay = Time::time();
    m_target = pos;
    SetTarget();
    state = State::MOVING;
}

void Actor::ChangeState(State newState) {
    state = newState;
}

void Actor::tt() {}

REGISTER_COMPONENT(Actor);
