#pragma once
// Plane of the points p with dot(normal, p) + distance == 0; normal is unit and points to the
// positive side.
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::dot(normal, inPoint)) {}
    // Through three points; the normal is cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed: positive on the side the normal points to.
    float getDistanceToPoint(Vector3 p) const { return Vector3::dot(normal, p) + distance; }
    // True on the positive side.
    bool getSide(Vector3 p) const { return getDistanceToPoint(p) > 0.0f; }
    Vector3 closestPointOnPlane(Vector3 p) const { return p - normal * getDistanceToPoint(p); }

    // True when the ray hits the plane ahead of its origin; enter is the distance along the
    // ray (negative for a hit behind the origin, 0 when the ray runs parallel).
    bool raycast(const Ray& ray, float& enter) const;
};
