// 4x4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"

namespace vl {

struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Left-handed perspective projection (camera looks along +z) to OpenGL clip space.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    [[nodiscard]] constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    [[nodiscard]] constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    [[nodiscard]] Matrix4x4 inverse() const;  // identity when singular
    [[nodiscard]] Matrix4x4 transpose() const;
    [[nodiscard]] Vector3 MultiplyPoint(const Vector3& p) const;  // with perspective divide
    [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& p) const;
    [[nodiscard]] Vector3 MultiplyVector(const Vector3& v) const;
    [[nodiscard]] Vector4 operator*(const Vector4& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace vl
