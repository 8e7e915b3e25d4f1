#pragma once
// Half-line from origin along a unit direction.
#include "platform/math/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // direction is normalised, so distances along the ray are world units.
    Ray(Vector3 from, Vector3 dir) : origin(from), direction(dir.normalized()) {}

    constexpr Vector3 getPoint(float distance) const { return origin + direction * distance; }
};
