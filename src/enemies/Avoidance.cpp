#include "enemies/Avoidance.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "state/Global.h"

#include <array>

namespace {
constexpr float kRayLength = 0.5f;

struct Probe {
    Vector3 direction;
    Vector3 push;  // per unit of k
};
constexpr std::array<Probe, 8> kProbes{{
    {{-0.5f, 0, 0}, {1, 0, 0}},
    {{0.5f, 0, 0}, {-1, 0, 0}},
    {{0, 0, 0.5f}, {0, 0, -1}},
    {{0, 0, -0.5f}, {0, 0, 1}},
    {{0.5f, 0, 0.5f}, {-1, 0, -1}},
    {{0.5f, 0, -0.5f}, {-1, 0, 1}},
    {{-0.5f, 0, 0.5f}, {1, 0, -1}},
    {{-0.5f, 0, -0.5f}, {1, 0, 1}},
}};
}  // namespace

void Avoidance::onCreate() {
    DebugMode = Global::IS_DEBUG_MODE;
}

void Avoidance::update() {
    Transform& t = transform();
    for (const Probe& probe : kProbes) {
        // Read again for every ray: an earlier push already moved the object.
        const Vector3 origin = t.position();
        // The walker's own body is no obstacle: a ray that starts on its legs would otherwise
        // push it along at every step.
        const RaycastHit* found = nullptr;
        const auto hits = Physics::raycastAll(origin, probe.direction, kRayLength);
        for (const RaycastHit& h : hits) {
            if (h.collider && h.collider->transform().isChildOf(t)) continue;
            found = &h;
            break;
        }
        if (!found) continue;
        const RaycastHit& hit = *found;
        if (SceneObject* other = hit.gameObject(); other && other->compareTag("con")) continue;
        // Strongest at contact, nothing at the end of the ray; per frame, not per second.
        const float k = 0.1f - hit.distance / 5;
        t.setPosition(origin + probe.push * k);
        if (DebugMode)
            Log::info("Avoidance {}: ray ({}, {}, {}) hit at {:.3f}", gameObject().name(),
                      probe.direction.x, probe.direction.y, probe.direction.z, hit.distance);
    }
}

REGISTER_COMPONENT(Avoidance);
