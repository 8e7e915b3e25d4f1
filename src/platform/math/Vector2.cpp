/*
 * Holds the Vector2 operations that need a length, a clamp or a component-wise min or max. Those
 * that divide by a length check it first.
 */
#include "platform/math/Vector2.h"

#include <algorithm>

#include "platform/math/Mathf.h"

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > kEpsilon ? *this / m : zero();
}

float Vector2::distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector2 Vector2::moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 diff = target - current;
    const float dist = diff.magnitude();
    // The zero test matters for a negative maxDistanceDelta, which would otherwise reach the
    // division with dist 0.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + diff / dist * maxDistanceDelta;
}

float Vector2::angle(Vector2 from, Vector2 to) {
    const float mf = from.magnitude();
    const float mt = to.magnitude();
    if (mf < kEpsilon || mt < kEpsilon) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    return std::acos(Mathf::clamp(dot(from, to) / (mf * mt), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector2 Vector2::clampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares spares the square root for vectors already short enough.
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector2 Vector2::min(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Vector2 Vector2::max(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
