/*
 * Provides a four-float value type whose arithmetic is defined entirely inline. Length, dot
 * product, blending and equality treat w as an ordinary fourth component, with no homogeneous
 * divide anywhere. Compound operators change the vector in place, while the free operators take
 * copies and return a new value.
 */
#pragma once
// 4-D vector: homogeneous points, matrix rows and columns, shader parameters.
#include <cmath>

#include "platform/math/Vector3.h"

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    // By the usual homogeneous convention, wv is 1 for a point, which a matrix can translate, and
    // 0 for a direction, which it cannot.
    constexpr Vector4(Vector3 v, float wv) : x(v.x), y(v.y), z(v.z), w(wv) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // There is no range check: an index other than 0, 1 or 2 refers to w, so callers must keep to
    // 0 to 3.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Drops w without dividing by it.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float m = magnitude();
        // w counts towards the length: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
        // Lengths up to kEpsilon yield zero instead of a division by almost nothing.
        return m > kEpsilon ? Vector4{x / m, y / m, z / m, w / m} : zero();
    }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // The divisor is not checked, so it must be non-zero.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // A t outside [0, 1] extrapolates: a component going from 2 to 6 reaches 8 at t = 1.5.
    static constexpr Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // t is clamped to [0, 1].
    static constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) {
        // A NaN t fails both comparisons and passes through to the result.
        return lerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Equal when the difference is shorter than kEpsilon.
constexpr bool operator==(Vector4 a, Vector4 b) {
    // Comparing squares avoids the square root. Tolerant equality is not transitive: x values 0,
    // 0.8e-5 and 1.6e-5 match their neighbours, but the first and last differ.
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
