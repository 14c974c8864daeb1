// Scalar helpers with the meanings game programmers expect from their names; angles in degrees.
#pragma once

#include <cmath>
#include <limits>

namespace vl::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float Epsilon = 1.401298e-45f;  // smallest positive denormal, as engines define it

[[nodiscard]] inline float Abs(float v) { return std::fabs(v); }
[[nodiscard]] inline float Min(float a, float b) { return a < b ? a : b; }
[[nodiscard]] inline float Max(float a, float b) { return a > b ? a : b; }
[[nodiscard]] inline int Min(int a, int b) { return a < b ? a : b; }
[[nodiscard]] inline int Max(int a, int b) { return a > b ? a : b; }
// 1 for zero and positive values, -1 for negative ones.
[[nodiscard]] inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
[[nodiscard]] inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] float InverseLerp(float a, float b, float v);
// Wraps t into [0, length).
[[nodiscard]] float Repeat(float t, float length);
// Bounces t between 0 and length.
[[nodiscard]] float PingPong(float t, float length);
// Shortest signed difference from current to target, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);
[[nodiscard]] float LerpAngle(float a, float b, float t);
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
[[nodiscard]] float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped spring towards target; velocity is carried between calls by the caller.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                               float maxSpeed = Infinity);
[[nodiscard]] float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                    float deltaTime, float maxSpeed = Infinity);
[[nodiscard]] float SmoothStep(float from, float to, float t);
[[nodiscard]] bool Approximately(float a, float b);
// Rounds halves to the nearest even integer (2.5 -> 2, 3.5 -> 4).
[[nodiscard]] int RoundToInt(float v);
[[nodiscard]] float Round(float v);
[[nodiscard]] inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
[[nodiscard]] inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
[[nodiscard]] inline bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace vl::Mathf
