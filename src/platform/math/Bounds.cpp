/*
 * Box queries and growth, mostly worked out on the min and max corners and stored back as center
 * and half-size through setMinMax. Point distance builds on closestPoint, and the ray test narrows
 * one interval axis by axis.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

// Expects min <= max on each axis; swapped corners give negative extents, and contains then
// rejects every point.
void Bounds::setMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::contains(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The present box is always kept, so begin with a box at the first point or its old center stays
// included.
void Bounds::encapsulate(Vector3 p) {
    setMinMax(Vector3::min(min(), p), Vector3::max(max(), p));
}

void Bounds::encapsulate(const Bounds& b) {
    setMinMax(Vector3::min(min(), b.min()), Vector3::max(max(), b.max()));
}

void Bounds::expand(float amount) {
    extents += Vector3::one() * (amount * 0.5f);
}
void Bounds::expand(Vector3 amount) {
    extents += amount * 0.5f;
}

bool Bounds::intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
}

Vector3 Bounds::closestPoint(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::clamp(p.x, lo.x, hi.x), Mathf::clamp(p.y, lo.y, hi.y),
            Mathf::clamp(p.z, lo.z, hi.z)};
}

float Bounds::sqrDistance(Vector3 p) const {
    return (closestPoint(p) - p).sqrMagnitude();
}

bool Bounds::intersectRay(const Ray& ray, float* distance) const {
    // Slab test: intersect the ray's parameter range with each axis' [min, max] interval.
    const Vector3 lo = min();
    const Vector3 hi = max();
    // Starting at 0 rejects boxes behind the origin and yields 0 from inside.
    float tEnter = 0.0f;
    float tExit = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i];
        const float d = ray.direction[i];
        // A ray parallel to this slab can't be divided by d; it misses unless its origin lies
        // between the faces.
        if (std::fabs(d) < 1e-8f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        // With faces at 2 and 4, o = 0 and d = 0.5, the slab spans t = 4 to 8.
        float t0 = (lo[i] - o) / d;
        float t1 = (hi[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (distance) *distance = tEnter;
    return true;
}
