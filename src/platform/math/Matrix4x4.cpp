/*
 * Builds transforms and projections, then combines, inverts and applies them. A typical chain
 * multiplies a projection by the inverse of a camera's TRS and by an object's TRS, with the
 * rightmost factor acting first. Points can go through the full 4x4 product with a divide by w, or
 * through a cheaper path for matrices whose bottom row is 0, 0, 0, 1; directions skip the
 * translation. The results are new values, and the operands are left unchanged.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace vl {

// Equals translation * rotation * scale: each of the first three columns is a rotated axis
// stretched by its scale, and the fourth is the position. Scale therefore acts along the object's
// own axes, before the rotation.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const Vector3 r = rotation * Vector3::right() * scale.x;
    const Vector3 u = rotation * Vector3::up() * scale.y;
    const Vector3 f = rotation * Vector3::forward() * scale.z;
    Matrix4x4 out;
    out.m[0] = r.x; out.m[1] = r.y; out.m[2] = r.z; out.m[3] = 0.0f;
    out.m[4] = u.x; out.m[5] = u.y; out.m[6] = u.z; out.m[7] = 0.0f;
    out.m[8] = f.x; out.m[9] = f.y; out.m[10] = f.z; out.m[11] = 0.0f;
    out.m[12] = position.x; out.m[13] = position.y; out.m[14] = position.z; out.m[15] = 1.0f;
    return out;
}

// The caller must keep aspect nonzero, the field of view strictly between 0 and 180 degrees, and
// the two planes different, or the divisions break down.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 out;
    // A new matrix starts as identity; the 1 left at (3, 3) would otherwise make w equal z + 1
    // instead of z.
    for (float& v : out.m) v = 0.0f;
    out.At(0, 0) = f / aspect;
    out.At(1, 1) = f;
    // Together with the next entry this maps depth to [-1, 1] after the divide. With near 1 and
    // far 3 the entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 =
    // 1.
    out.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    out.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Copies view z into w, so the later divide shrinks distant things; the positive sign is what
    // makes the camera look along +z.
    out.At(3, 2) = 1.0f;
    return out;
}

// Keeps the identity's bottom row, so w stays 1 and size does not depend on depth. Each axis maps
// its range to [-1, 1]: left 0 and right 800 give scale 0.0025 and offset -1, which takes x = 800
// to 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    Matrix4x4 out;
    out.At(0, 0) = 2.0f / (right - left);
    out.At(1, 1) = 2.0f / (top - bottom);
    out.At(2, 2) = 2.0f / (farPlane - nearPlane);
    out.At(0, 3) = -(right + left) / (right - left);
    out.At(1, 3) = -(top + bottom) / (top - bottom);
    out.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return out;
}

// Applying the product to a vector applies b first and then a, so swapping the operands changes
// the result.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.At(r, k) * b.At(k, c);
            out.At(r, c) = sum;
        }
    }
    return out;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 out;
    for (int r = 0; r < 4; ++r) out[r] = At(r, 0) * v.x + At(r, 1) * v.y + At(r, 2) * v.z + At(r, 3) * v.w;
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    // A w of zero means a point at infinity, which has no finite position; the undivided xyz is
    // returned as its direction.
    if (h.w == 0.0f) return h.xyz();
    return h.xyz() / h.w;
}

// Ignores the bottom row, so it agrees with MultiplyPoint for TRS matrices but not for a
// perspective projection.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Rotation and scale still apply, so lengths can change. Surface normals under uneven scale need
// the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = At(c, r);
    return out;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; fine for the handful of inversions a frame needs.
    const float* a = m;
    // Receives the adjugate, the transposed cofactors, in the same column-major layout as m. It is
    // kept apart from the result so that the determinant can be checked before anything is
    // divided.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column of m times the first row of the adjugate, reusing cofactors already
    // computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Tests for exact zero because small determinants can be valid: a uniform scale of 0.001 gives
    // about 1e-9. Nearly singular matrices therefore pass and yield very large entries.
    if (det == 0.0f || !std::isfinite(det)) return identity();
    Matrix4x4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
    return out;
}

}  // namespace vl
