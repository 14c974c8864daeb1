// Where an edit lands: grid and angle steps, faces of the other pieces within reach, and the piece a
// ray from the view meets first.
#pragma once

#include <optional>
#include <span>

#include "flow/LevelEditorShapes.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace vl::level {

inline constexpr float kAngleStep = 15.0f;  // degrees of a snapped rotation

[[nodiscard]] float SnapTo(float value, float step);
[[nodiscard]] Vector3 SnapToGrid(const Vector3& position, float step);
// Each angle to the nearest step, kept in [0, 360).
[[nodiscard]] Vector3 SnapAngles(const Vector3& euler, float step = kAngleStep);

// The offset that brings a face of `moving` onto the nearest facing face of one of `others` on each
// axis, when that face is within `reach` and the two overlap across the other two axes; zero on an
// axis with nothing in reach.
[[nodiscard]] Vector3 FaceSnapOffset(const Bounds3& moving, std::span<const Bounds3> others, float reach);

struct PickHit {
    int index = -1;
    float distance = 0.0f;  // m along the ray to where it enters the box
};

// The nearest of `boxes` the ray enters; nothing when it meets none.
[[nodiscard]] std::optional<PickHit> Pick(const Ray& ray, std::span<const Bounds3> boxes);
// Where the ray meets the horizontal plane at `height`, when it points towards it.
[[nodiscard]] std::optional<Vector3> OnPlane(const Ray& ray, float height);

}  // namespace vl::level
