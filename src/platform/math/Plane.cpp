/*
 * Builds a plane from three points and finds where a ray crosses it.
 */
#include "platform/math/Plane.h"

#include <cmath>

// distance reads normal, so normal must stay declared first.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::cross(b - a, c - a).normalized()), distance(-Vector3::dot(normal, a)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::dot(ray.direction, normal);
    const float toPlane = -getDistanceToPoint(ray.origin);
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // Origin 5 above, heading straight down: -5 / -1 = 5.
    enter = toPlane / along;
    return enter > 0.0f;
}
