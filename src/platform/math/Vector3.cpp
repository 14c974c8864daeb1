/*
 * Implements the interpolation, smoothing, projection and angle functions of the vector type. They
 * are pure functions of their arguments, except that SmoothDamp also updates the velocity passed
 * by the caller. Lengths near zero are caught before dividing, and cosines are clamped before
 * acos, so degenerate input gives a defined result instead of NaN.
 */
#include "platform/math/Vector3.h"

namespace vl {
namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
constexpr float kSqrEpsilonNormal = 1e-15f;
}  // namespace

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    if (mag > kNormalizeEpsilon) return *this / mag;
    return zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Interpolates direction and length separately. From (2, 0, 0) to (0, 4, 0) at t = 0.5, theta is
// 45 degrees and len is 3, giving about (2.12, 2.12, 0). If either vector has almost no length it
// has no direction to turn, so a straight blend is used.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    if (lenA < kNormalizeEpsilon || lenB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 ua = a / lenA;
    const Vector3 ub = b / lenB;
    // Rounding can push the dot of two unit vectors just past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // The part of ub perpendicular to ua; together they span the plane in which the turn happens.
    Vector3 rel = ub - ua * dot;
    if (rel.sqrMagnitude() < kSqrEpsilonNormal) {
        // Parallel or opposite: any perpendicular works.
        rel = Cross(ua, std::fabs(ua.y) < 0.99f ? Vector3::up() : Vector3::right());
    }
    rel = rel.normalized();
    const float len = Mathf::LerpUnclamped(lenA, lenB, t);
    return (ua * std::cos(theta) + rel * std::sin(theta)) * len;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqr = delta.sqrMagnitude();
    // The sign of maxDistanceDelta is lost by squaring, so it is tested separately: a negative
    // step must not snap to the target but moves away from it. From 0 towards x = 10 with -2 the
    // result is x = -2. The zero test also keeps the division below from being 0 / 0.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta / std::sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of e^-x, the decay of a critically damped spring. With deltaTime 0
    // it is 1 and temp is zero, so position and velocity stay as they were.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    // Limits speed by shortening the gap the spring sees: maxSpeed 10 and smoothTime 0.5 allow at
    // most 5 m. An infinite maxSpeed leaves the gap alone.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // A positive dot means the step went past the real target; landing on it and stopping there
    // prevents oscillation.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : zero();
    }
    return output;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

// Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0) is 8 / 4
// = 2 times the normal, or (0, 4, 0). A near-zero normal gives zero, so ProjectOnPlane then
// returns v unchanged.
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kSqrEpsilonNormal) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

// The normal must be unit length, since it enters the product twice. With normal up, (1, -1, 0)
// becomes (1, 1, 0).
Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kSqrEpsilonNormal) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    // The axis supplies only the sign. About up, forward to right is +90 and right to forward is
    // -90; opposite vectors have a zero cross product and stay at +180.
    return Dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace vl
