/*
 * A small value type: vectors are passed and returned by copy, and arithmetic works component by
 * component. Simple operations are constexpr and inline here, while those needing Mathf live in
 * the source file. kEpsilon is the shared length below which normalized() and angle() treat a
 * vector as having no direction, and == treats two vectors as equal.
 */
#pragma once
// 2-D vector for screen, UI and top-down work.
#include <cmath>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Index 0 is x; every other index gives y, with no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero for vectors shorter than kEpsilon, so callers never divide by a near-zero length.
    Vector2 normalized() const;
    void normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator*=(Vector2 o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    // s is a copy, so v /= v.x divides both components by the original x. It must not be zero.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b);
    // t is clamped to [0, 1].
    static Vector2 lerp(Vector2 a, Vector2 b, float t);
    // t outside [0, 1] extrapolates: from (0, 0) to (10, 0) with t = 1.5 gives (15, 0).
    static constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps along the straight line without passing target: from (0, 0) towards (3, 4) by 2 gives
    // (1.2, 1.6).
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Unsigned, in degrees; 0 when either vector is shorter than kEpsilon.
    static float angle(Vector2 from, Vector2 to);
    // Shortens v to maxLength keeping its direction; shorter vectors come back unchanged.
    static Vector2 clampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 min(Vector2 a, Vector2 b);
    static Vector2 max(Vector2 a, Vector2 b);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
// Component-wise like scale(), not a dot product.
constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Equal when the difference is shorter than kEpsilon.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // Tolerant equality is not transitive: x values 0, 6e-6 and 1.2e-5 match their neighbours, but
    // the first and last differ.
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}
