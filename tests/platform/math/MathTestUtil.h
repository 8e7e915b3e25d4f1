/*
 * Gives the math tests printers for vector, quaternion and color types, plus two comparisons that
 * treat equivalent values as equal. The comparisons return an AssertionResult, so EXPECT_TRUE
 * reports both values and the size of the mismatch instead of a bare false.
 */
#pragma once
// Readable failure output and a strict rotation comparison for the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>

#include "platform/math/Math.h"

// GoogleTest picks a PrintTo overload by argument type. Nine significant digits are enough to tell
// any two different floats apart.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << std::setprecision(9) << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << std::setprecision(9) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << std::setprecision(9) << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << std::setprecision(9) << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << std::setprecision(9) << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a
        << ")";
}

// Component-wise match up to the overall sign, far tighter than Quaternion's own ==.
inline ::testing::AssertionResult sameRotation(const Quaternion& a, const Quaternion& b,
                                               float tol = 2e-6f) {
    // q and -q are the same rotation, so b is flipped when the two point apart: (0, 0, 0, 1)
    // against (0, 0, 0, -1) has dot -1 and ends up off by 0.
    const float s = Quaternion::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float d = std::fmax(std::fmax(std::fabs(a.x - s * b.x), std::fabs(a.y - s * b.y)),
                              std::fmax(std::fabs(a.z - s * b.z), std::fabs(a.w - s * b.w)));
    if (d <= tol) return ::testing::AssertionSuccess();
    ::testing::Message m;
    m << "q(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs q(" << b.x << ", " << b.y
      << ", " << b.z << ", " << b.w << "), off by " << d;
    return ::testing::AssertionFailure() << m;
}

// Angles equal modulo 360.
inline ::testing::AssertionResult sameAngle(float a, float b, float tol = 1e-3f) {
    // The shortest turn ignores whole circles: 350 against -10 gives 0.
    const float d = std::fabs(Mathf::deltaAngle(a, b));
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (mod 360), off by " << d;
}

inline constexpr float kHalfSqrt2 = 0.70710678f;
