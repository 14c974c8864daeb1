// Three-component vector in the left-handed world (x right, y up, z forward), metres.
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

namespace vl {

// Holds no invariant on its length: the members are open to any write, so code that needs a unit
// vector has to normalize it.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // Indices are not range checked: 0 is x, 1 is y and any other value reaches z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Needs no square root, so it works in constant expressions and is the cheaper choice for
    // comparing lengths. Compare it with the squared limit, as ClampMagnitude does.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; a (near) zero vector stays zero.
    [[nodiscard]] Vector3 normalized() const;
    // Changes this vector in place, while normalized() leaves it alone. A length of 1e-5 or less
    // turns into exact zero and the direction is lost.
    void Normalize() { *this = normalized(); }
    // One NaN or infinite component is enough to make this false.
    [[nodiscard]] bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: right x up is forward, (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and swapping the
    // arguments flips the result. Parallel vectors or a zero vector give zero, so check the length
    // before using the result as a direction.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b);
    // Holds t within 0 to 1, so the result stays between a and b; LerpUnclamped runs on past
    // either end, for example x from 2 to 6 at t = 1.5 gives 8.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // The velocity is both input and output: the caller keeps one per smoothed value and passes it
    // back on the next call, or the motion loses its momentum. The default maxSpeed sets no limit.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, negative when the turn from `from` to `to` is clockwise seen along `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Works on each component separately, so the result may equal neither input: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0). A NaN on either side selects the component of b.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
// Does not test s for zero; the functions in Vector3.cpp check a length before dividing by it.
constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
// Approximate equality, as game code compares positions.
constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
// Uses the same tolerance as ==, about 0.00001 m, so a smaller move does not count as a change. A
// vector containing NaN differs even from itself. The defaulted comparison in ShapeDesc inherits
// this tolerance for its size.
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace vl
