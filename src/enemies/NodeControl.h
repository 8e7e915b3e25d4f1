#pragma once
// Line-of-sight path finding over tagged marker nodes. Every query builds the graph afresh with
// ray casts, then sweeps outward from the start. It is not a shortest-path search: each node's
// predecessor is picked by a score, and among the routes that end beside the target the one
// whose nodes add up to the smallest score wins.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

class NodeControl : public Behaviour {
public:
    // One node of a single query's graph; lives only inside one Path call.
    class Point {
    public:
        Point(Vector3 pos, char16_t state) : m_pos(pos), m_state(state) {}

        char16_t GetState() const { return m_state; }
        Vector3 GetPos() const { return m_pos; }
        const std::vector<Point*>& GetConnectedPoints() const { return m_connectedPoints; }
        Point* GetPrevPoint() const { return m_prevPoint; }
        float GetScore() const { return m_score; }
        const std::vector<Point*>& GetPotentialPrevPoints() const { return m_potentialPrevPoints; }
        void AddConnectedPoint(Point* p) { m_connectedPoints.push_back(p); }
        void AddPotentialPrevPoint(Point* p) { m_potentialPrevPoints.push_back(p); }
        void SetPrevPoint(Point* p) { m_prevPoint = p; }
        void SetState(char16_t s) { m_state = s; }
        void SetScore(float s) { m_score = s; }

    private:
        Vector3 m_pos;
        char16_t m_state;
        float m_score = 0;
        Point* m_prevPoint = nullptr;
        std::vector<Point*> m_connectedPoints;
        std::vector<Point*> m_potentialPrevPoints;
    };

    std::string nodeTag;
    bool DebugMode = false;

    template <class V>
    void describe(V& v) {
        v("nodeTag", nodeTag);
        v("DebugMode", DebugMode);
    }

    // The polyline from startPos to targetPos inclusive; nullopt when there is no route.
    std::optional<std::vector<Vector3>> Path(Vector3 startPos, Vector3 targetPos);

protected:
    void onCreate() override;
};
