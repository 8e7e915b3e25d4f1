/*
 * Builds, combines, inverts and takes apart 4x4 transforms. trs() is the core builder:
 * translate(), rotate() and scale() call it with neutral values for the other parts, while
 * rotation() and lossyScale() read its columns back. Determinant and inverse copy the floats into
 * glm; the other operations are computed here. Results are returned as new matrices, so operands
 * stay untouched.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/math/Mathf.h"

namespace {

// Both layouts are column-major, so the floats copy across unchanged.
glm::mat4 toGlm(const Matrix4x4& a) {
    glm::mat4 g;
    std::memcpy(&g[0][0], a.m, sizeof a.m);
    return g;
}

Matrix4x4 fromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    std::memcpy(a.m, &g[0][0], sizeof a.m);
    return a;
}

// Scalar triple product: the determinant of the 3x3 matrix with these columns, negative when they
// form a mirrored basis.
float det3(Vector3 c0, Vector3 c1, Vector3 c2) {
    return Vector3::dot(c0, Vector3::cross(c1, c2));
}

}  // namespace

// Each of the first three columns is the image of a scaled axis: 90 degrees about y with scale.x =
// 2 gives column 0 as (0, 0, -2). The w values make the bottom row 0 0 0 1, which
// multiplyPoint3x4() relies on.
Matrix4x4 Matrix4x4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r;
    r.setColumn(0, Vector4(rotation * Vector3(scale.x, 0.0f, 0.0f), 0.0f));
    r.setColumn(1, Vector4(rotation * Vector3(0.0f, scale.y, 0.0f), 0.0f));
    r.setColumn(2, Vector4(rotation * Vector3(0.0f, 0.0f, scale.z), 0.0f));
    r.setColumn(3, Vector4(position, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 offset) {
    return trs(offset, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::rotate(Quaternion q) {
    return trs(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::scale(Vector3 factors) {
    return trs(Vector3::zero(), Quaternion::identity(), factors);
}

Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Starts all zero, so r(3, 3) stays 0 and clip w is view z alone.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Chosen so that the divide by w maps near to -1 and far to +1. With near 1 and far 3 the
    // entries are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // w_clip = +z_view: depth grows away from the camera.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // The identity's bottom row keeps w at 1, so depth stays linear in z.
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The camera's own world transform is a pure rotation plus eye; its inverse is the
    // transposed rotation applied after moving eye to the origin.
    const Quaternion q = Quaternion::lookRotation(target - eye, up);
    const Vector3 r = q * Vector3::right();
    const Vector3 u = q * Vector3::up();
    const Vector3 f = q * Vector3::forward();
    Matrix4x4 v = identity();
    v.setRow(0, Vector4(r, -Vector3::dot(r, eye)));
    v.setRow(1, Vector4(u, -Vector3::dot(u, eye)));
    // With eye at (0, 0, -10) facing the origin, the last entry is 10, the origin's view depth.
    v.setRow(2, Vector4(f, -Vector3::dot(f, eye)));
    return v;
}

float Matrix4x4::determinant() const {
    return glm::determinant(toGlm(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = toGlm(*this);
    // The cutoff is absolute, so tiny scales count as singular: a uniform 1e-13 has determinant
    // 1e-39.
    if (std::fabs(glm::determinant(g)) < Mathf::Epsilon) return Matrix4x4{};
    return fromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r(row, c) = (*this)(c, row);
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    // Under perspective() h.w is the view z, so p must lie off the camera plane.
    const Vector4 h = *this * Vector4(p, 1.0f);
    return h.xyz() / h.w;
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Quaternion Matrix4x4::rotation() const {
    // Built from the z and y columns only, so a mirrored x column (negative x scale) and
    // slight shear still give a proper rotation.
    return Quaternion::lookRotation(getColumn(2).xyz(), getColumn(1).xyz());
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0 = getColumn(0).xyz();
    const Vector3 c1 = getColumn(1).xyz();
    const Vector3 c2 = getColumn(2).xyz();
    // The determinant tells that an odd number of axes is mirrored, not which, so scale (1, -2, 3)
    // reads back as (-1, 2, 3).
    const float sx = det3(c0, c1, c2) < 0.0f ? -c0.magnitude() : c0.magnitude();
    return {sx, c1.magnitude(), c2.magnitude()};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, c);
            r(row, c) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}
