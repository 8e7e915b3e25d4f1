#pragma once
// 4x4 transform matrix, column-major: element (row r, column c) lives at m[c * 4 + r], so data()
// uploads straight to GL without transposing. Vectors are columns: M * v, and A * B applies B
// first.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    float* data() { return m; }
    const float* data() const { return m; }

    // Scales, then rotates, then translates: T * R * S.
    static Matrix4x4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 translate(Vector3 offset);
    static Matrix4x4 rotate(Quaternion q);
    static Matrix4x4 scale(Vector3 factors);

    // Left-handed like the rest of the engine: the camera looks down +z in view space, and clip
    // z runs from -1 at near to +1 at far.
    static Matrix4x4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // World-to-view matrix of a camera at eye looking at target (see lookRotation for how up
    // is used and the degenerate cases).
    static Matrix4x4 lookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    constexpr Vector4 getColumn(int c) const {
        return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
    }
    constexpr Vector4 getRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void setColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    constexpr void setRow(int r, Vector4 v) {
        m[r] = v.x;
        m[4 + r] = v.y;
        m[8 + r] = v.z;
        m[12 + r] = v.w;
    }

    // Full transform with the projective divide by w.
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row. Faster; exact for TRS matrices.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    // Direction transform: no translation.
    Vector3 multiplyVector(Vector3 v) const;

    constexpr Vector3 getPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation part of an affine matrix with its scale removed. A mirroring matrix is read as
    // a rotation with negative x scale, matching lossyScale(), so trs(getPosition(),
    // rotation(), lossyScale()) rebuilds any matrix made by trs().
    Quaternion rotation() const;
    // Length of each basis column; x carries the sign of a mirroring matrix.
    Vector3 lossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
