#pragma once
// A walker on the node graph: a move order plans a path with the NodeControl beside it, then the
// actor turns toward and walks each point in turn, plans again once a second while it moves and
// stops on the ordered point.
#include "enemies/NodeControl.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Actor : public Behaviour {
public:
    enum class State : std::int32_t { IDLE = 0, MOVING = 1 };

    static inline bool IS_MOVING = false;
    float m_speed = 0;
    float m_speed_multi = 5;  // fixed: not read from content
    bool DebugMode = false;
    bool onNode = true;
    Vector3 m_target{0, 0, 0};
    Vector3 currNode{0, 0, 0};
    int nodeIndex = 0;
    // Empty (nullopt) while no route was found.
    std::optional<std::vector<Vector3>> path = std::vector<Vector3>{};
    Ref<NodeControl> control;
    State state = State::IDLE;
    float OldTime = 0;
    float checkTime = 0;
    float elapsedTime = 0;
    bool wasMoving = false;
    std::string tag;
    float newOrderDelay = 0;

    // The path is runtime state only; content sets none of these but the tag.
    template <class V>
    void describe(V& v) {
        v("m_speed", m_speed);
        v("DebugMode", DebugMode);
        v("onNode", onNode);
        v("m_target", m_target);
        v("currNode", currNode);
        v("nodeIndex", nodeIndex);
        v("control", control);
        v("state", state);
        v("OldTime", OldTime);
        v("checkTime", checkTime);
        v("elapsedTime", elapsedTime);
        v("wasMoving", wasMoving);
        v("tag", tag);
        v("newOrderDelay", newOrderDelay);
    }

    void MoveOrder(Vector3 pos);
    void SetTarget();
    void MoveToward();
    void ChangeState(State newState);
    void tt();

protected:
    void onCreate() override;
    void update() override;
};
TORMEVIK_ENUM_NAMES(Actor::State, IDLE, MOVING)
