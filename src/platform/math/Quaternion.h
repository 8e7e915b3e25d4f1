#pragma once
// Unit quaternion rotations. Angles are in degrees; positive turns follow the usual rotation
// formula (in our left-handed space +90 about y takes forward to right).
#include "platform/math/Vector3.h"

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Turns z degrees about world z, then x about world x, then y about world y
    // (q = qy * qx * qz): roll, then pitch, then yaw.
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Angles that euler() turns back into this rotation, each in [0, 360). Pitch is read in
    // [-90, 90] (so 270..360 means pitched up); at +-90 all heading goes into y and z is 0.
    Vector3 eulerAngles() const;

    // Zero-length axes give identity.
    static Quaternion angleAxis(float angleDeg, Vector3 axis);
    // angle in [0, 360]; axis is unit, and (1, 0, 0) for the identity.
    void toAngleAxis(float& angleDeg, Vector3& axis) const;

    // Rotation whose +z is forward and whose +y is as close to up as possible. A zero forward
    // gives identity; a forward parallel to up gives the shortest turn from +z onto forward.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Rotation taking the x, y, z axes onto the given orthonormal axes.
    static Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward);
    // Shortest turn taking from's direction onto to's; a half turn for opposite vectors.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);

    static Quaternion inverse(Quaternion q);
    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the turn from a to b.
    static float angle(Quaternion a, Quaternion b);

    // Blends take the shorter arc; the plain versions clamp t to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend: cheaper than slerp, not constant speed.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Identity when the length is (near) zero.
    Quaternion normalized() const;
    void normalize() { *this = normalized(); }
};

// a * b applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by unit q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
}

// Same rotation, whichever sign the components carry.
constexpr bool operator==(Quaternion a, Quaternion b) {
    const float d = Quaternion::dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
