/*
 * Finds a chain of clear sight lines from a start to a target. Path first tries the straight line,
 * then links the tagged nodes that see each other, opens those the start can see, and sweeps
 * outward until no node is open. Node states drive the sweep: u is not reached, o is waiting to be
 * expanded, c is done, while s and e mark start and target. Each reached node remembers one
 * predecessor, and walking those back gives the routes that are compared.
 */
#include "enemies/NodeControl.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "state/Global.h"

#include <deque>

namespace {
// The direct test stops this far short of the target, so a wall just behind it does not count.
constexpr float kTargetClearance = 0.7f;

// Every collider of the scene counts, on every layer.
bool blocked(Vector3 from, Vector3 to, float length) {
    return Physics::raycast(from, to - from, length, Layers::kAll);
}
bool blocked(Vector3 from, Vector3 to) {
    return blocked(from, to, Vector3::distance(from, to));
}

void debugLink(bool on, const char* what, Vector3 a, Vector3 b) {
    if (on)
        Log::info("NodeControl {} link ({:.2f}, {:.2f}, {:.2f}) -> ({:.2f}, {:.2f}, {:.2f})", what,
                  a.x, a.y, a.z, b.x, b.y, b.z);
}
}  // namespace

void NodeControl::onCreate() {
    // Overwrites any value set through describe before creation.
    DebugMode = Global::IS_DEBUG_MODE;
}

std::optional<std::vector<Vector3>> NodeControl::Path(Vector3 s, Vector3 t) {
    using P = Point;
    const float d = Vector3::distance(s, t);
    // A target 10 away is tested over 9.3; one 0.5 away is tested over the full 0.5, since the
    // shortened length would be negative.
    if (!blocked(s, t, d > kTargetClearance ? d - kTargetClearance : d))
        return std::vector<Vector3>{s, t};

    // The points of this query; a deque keeps their addresses while it grows.
    std::deque<P> arena;
    std::vector<P*> points;
    for (SceneObject* node : SceneObject::findGameObjectsWithTag(nodeTag))
        points.push_back(&arena.emplace_back(node->transform().position(), u'u'));
    P* end = &arena.emplace_back(t, u'e');

    for (P* p : points) {
        for (P* q : points) {
            if (blocked(p->GetPos(), q->GetPos())) continue;
            p->AddConnectedPoint(q);
            debugLink(DebugMode, "node", p->GetPos(), q->GetPos());
        }
        // Seen from the target's side only: a node the target cannot see is not linked to it.
        if (!blocked(t, p->GetPos())) {
            p->AddConnectedPoint(end);
            debugLink(DebugMode, "target", t, p->GetPos());
        }
    }

    for (P* p : points) {
        if (blocked(s, p->GetPos())) continue;
        // Each node the start can see gets its own start point as predecessor, which is where the
        // walk back ends.
        p->SetPrevPoint(&arena.emplace_back(s, u's'));
        p->SetState(u'o');
        // Distance from the start plus distance to the target, whatever the route: 6 and 8 give
        // 14.
        p->SetScore(Vector3::distance(s, p->GetPos()) + Vector3::distance(t, p->GetPos()));
        debugLink(DebugMode, "start", s, p->GetPos());
    }

    // Sweep until nothing is open: finding the target does not stop the search.
    bool found = false;
    for (;;) {
        std::vector<P*> candidates;
        bool anyOpen = false;
        for (P* p : points) {
            if (p->GetState() != u'o') continue;
            anyOpen = true;
            for (P* c : p->GetConnectedPoints()) {
                // Reached nodes stay u until the sweep ends, so several open nodes can offer
                // themselves as predecessor.
                if (c->GetState() == u'u') {
                    c->AddPotentialPrevPoint(p);
                    candidates.push_back(c);
                    c->SetScore(Vector3::distance(s, c->GetPos()) +
                                Vector3::distance(t, c->GetPos()));
                } else if (c->GetState() == u'e') {
                    found = true;
                    // On the target, the links list the nodes that reached it, ready for the walk
                    // back.
                    end->AddConnectedPoint(p);
                }
            }
            p->SetState(u'c');
        }
        // A node listed twice comes out the same; on equal scores the first predecessor stays.
        for (P* c : candidates) {
            c->SetState(u'o');
            P* best = nullptr;
            for (P* prev : c->GetPotentialPrevPoints())
                if (!best || prev->GetScore() < best->GetScore()) best = prev;
            c->SetPrevPoint(best);
        }
        // Each node is opened and closed at most once, so the loop ends.
        if (!anyOpen) break;
    }
    if (!found) return std::nullopt;

    std::vector<P*> kept;
    float bestTotal = 0;
    // Adds up the node scores of each route, so one node of 20 beats two of 11. The start and
    // target points add nothing.
    for (P* last : end->GetConnectedPoints()) {
        std::vector<P*> route{end, last};
        float total = 0;
        for (P* x = last; x->GetState() != u's';) {
            total += x->GetScore();
            x = x->GetPrevPoint();
            route.push_back(x);
        }
        if (kept.empty() || total < bestTotal) {
            kept = std::move(route);
            bestTotal = total;
        }
    }
    std::vector<Vector3> out;
    out.reserve(kept.size());
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        out.push_back((*it)->GetPos());
    return out;
}

REGISTER_COMPONENT(NodeControl);
