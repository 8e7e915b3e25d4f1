/*
 * Implements the vector operations kept out of the header: blending, stepping, turning, angles,
 * projection and component-wise limits. slerp and rotateTowards split each vector into a unit
 * direction and a length, change the two separately and multiply them back together. Both take
 * their axis from turnAxis and turn with rotateAbout. Inputs shorter than kEpsilon have no usable
 * direction, so these functions and angle handle them before dividing by a length.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace {

// Some unit vector perpendicular to unit v.
Vector3 anyPerpendicular(Vector3 v) {
    Vector3 p = Vector3::cross(v, Vector3::right());
    // The first product vanishes when v lies along the x axis, so up takes over there: (1, 0, 0)
    // gives (0, 0, 1).
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::cross(v, Vector3::up());
    return p.normalized();
}

// Turns v by `radians` about unitAxis. Callers only pass v perpendicular to the axis, so the
// axial term of Rodrigues' formula drops out.
Vector3 rotateAbout(Vector3 v, Vector3 unitAxis, float radians) {
    return v * std::cos(radians) + Vector3::cross(unitAxis, v) * std::sin(radians);
}

// Axis that turns unit a towards unit b (any perpendicular when they are opposite).
Vector3 turnAxis(Vector3 a, Vector3 b) {
    // For unit inputs this length is the sine of the angle between them, so it vanishes for
    // opposite vectors as well as equal ones.
    const Vector3 c = Vector3::cross(a, b);
    return c.sqrMagnitude() > 1e-12f ? c.normalized() : anyPerpendicular(a);
}

}  // namespace

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > kEpsilon ? *this / m : zero();
}

float Vector3::distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::clamp01(t);
    const float ma = a.magnitude();
    const float mb = b.magnitude();
    if (ma < kEpsilon || mb < kEpsilon) return lerpUnclamped(a, b, t);
    const Vector3 da = a / ma;
    const Vector3 db = b / mb;
    // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
    const float theta = std::acos(Mathf::clamp(dot(da, db), -1.0f, 1.0f));
    const float length = Mathf::lerpUnclamped(ma, mb, t);
    // At tiny angles the cross product is too short to give a dependable axis, so blend straight
    // and restore unit length.
    if (theta < 1e-4f) return lerpUnclamped(da, db, t).normalized() * length;
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5, the turn is 45 degrees and the length 3, giving
    // about (2.12, 2.12, 0).
    return rotateAbout(da, turnAxis(da, db), theta * t) * length;
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 diff = target - current;
    const float dist = diff.magnitude();
    // A negative step moves away from target, so the separate zero test is what prevents 0 / 0
    // when both points coincide.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + diff / dist * maxDistanceDelta;
}

Vector3 Vector3::rotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float mc = current.magnitude();
    const float mt = target.magnitude();
    // Without a direction on either end there is nothing to turn; just move.
    if (mc < kEpsilon || mt < kEpsilon) return moveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dc = current / mc;
    const Vector3 dt = target / mt;
    const float theta = std::acos(Mathf::clamp(dot(dc, dt), -1.0f, 1.0f));
    const float length = Mathf::moveTowards(mc, mt, maxMagnitudeDelta);
    // Returning the target direction itself stops repeated calls from overshooting it.
    if (theta <= maxRadiansDelta) return dt * length;
    return rotateAbout(dc, turnAxis(dc, dt), maxRadiansDelta) * length;
}

float Vector3::angle(Vector3 from, Vector3 to) {
    const float mf = from.magnitude();
    const float mt = to.magnitude();
    if (mf < kEpsilon || mt < kEpsilon) return 0.0f;
    return std::acos(Mathf::clamp(dot(from, to) / (mf * mt), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float a = angle(from, to);
    // With axis forward, right to up gives +90 and up to right gives -90. A zero dot product keeps
    // the positive sign.
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Vector3::clampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kEpsilon * kEpsilon) return zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 * 2 = 3 along x.
    return onNormal * (dot(v, onNormal) / sqr);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero normal projects to zero, so v comes back unchanged.
    return v - project(v, planeNormal);
}

Vector3 Vector3::reflect(Vector3 inDirection, Vector3 inNormal) {
    // With normal up, (1, -1, 0) has dot -1 and becomes (1, 1, 0).
    return inDirection - inNormal * (2.0f * dot(inNormal, inDirection));
}

Vector3 Vector3::min(Vector3 a, Vector3 b) {
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0).
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Vector3::max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
