// A cubic Bezier path in the world whose four control points are entities, so content can place and
// move them; traversal code (vaults, ladders, ziplines) moves the player along it.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Bezier.h"

namespace vl {

class BezierSpline : public Component {
    VL_COMPONENT(BezierSpline)
public:
    // Explicit control points; when any is unset or gone, the first four children (in order) are used.
    std::array<Ref<Entity>, 4> points;

    void SetPoints(Entity& p0, Entity& p1, Entity& p2, Entity& p3);
    // World-space point at t in [0, 1] (clamped); this entity's position without four control points.
    [[nodiscard]] Vector3 GetPoint(float t) const;
    // World-space derivative at t; zero without four control points.
    [[nodiscard]] Vector3 GetTangent(float t) const;
    // Unit direction of travel at t.
    [[nodiscard]] Vector3 GetDirection(float t) const { return GetTangent(t).normalized(); }
    [[nodiscard]] bool HasControlPoints() const;

private:
    bool Resolve(std::array<Vector3, 4>& out, bool logMissing) const;
    // One log line per spline, not one per frame of a traversal.
    mutable bool warned_ = false;
};

}  // namespace vl
