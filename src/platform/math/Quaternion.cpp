#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace {

// Wraps into [0, 360); a value that rounds up to 360 is reported as 0.
float wrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

Quaternion negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

Quaternion Quaternion::euler(float x, float y, float z) {
    // angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward), multiplied out.
    const float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f,
                hz = z * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {cz * cy * sx + cx * sy * sz, cz * cx * sy - cy * sx * sz,
            cy * cx * sz - cz * sy * sx, cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries in double: near the poles the float rounding would show up as
    // visible heading jitter.
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x * (sin y, cos y),
    // (m10, m11) = cos x * (sin z, cos z).
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ex = std::atan2(-m12, cosX);
    double ey = 0.0;
    double ez = 0.0;
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: roll and yaw turn about the same world axis; keep it all as yaw.
        ey = std::atan2(-m20, m00);
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(ex * toDeg), wrapDegrees(ey * toDeg), wrapDegrees(ez * toDeg)};
}

Quaternion Quaternion::angleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::toAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    if (s < 1e-6f) {
        angleDeg = 0.0f;
        axis = Vector3::right();
        return;
    }
    angleDeg = 2.0f * std::acos(Mathf::clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns are r, u, f; pick the largest of w, x, y, z first to keep the division stable.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    const Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) return fromToRotation(Vector3::forward(), f);
    return fromBasis(r, Vector3::cross(f, r), f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to from will do for the half turn.
        Vector3 axis = Vector3::cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(a, Vector3::up());
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::inverse(Quaternion q) {
    const float n = dot(q, q);
    if (n < Mathf::Epsilon) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos(dot) does not.
    const Quaternion r = inverse(a.normalized()) * b.normalized();
    const float s = Vector3{r.x, r.y, r.z}.magnitude();
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    if (d < 0.0f) {
        b = negated(b);
        d = -d;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by, and nlerp is exact enough.
    if (d > 0.9995f) return lerpUnclamped(a, b, t);
    const float theta = std::acos(std::min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                      wa * a.w + wb * b.w}
        .normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (dot(a, b) < 0.0f) b = negated(b);
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / total));
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(dot(*this, *this));
    if (n < Mathf::Epsilon) return identity();
    return {x / n, y / n, z / n, w / n};
}
