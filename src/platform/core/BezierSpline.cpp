/*
 * Evaluates the curve from control points looked up again on each call, so moving an entity bends
 * the path at once. GetPoint and GetTangent both go through Resolve, then pass the four positions
 * to the Bezier functions.
 */
#include "platform/core/BezierSpline.h"

#include "platform/core/Log.h"

namespace vl {

VL_FIELDS(BezierSpline, points)

void BezierSpline::SetPoints(Entity& p0, Entity& p1, Entity& p2, Entity& p3) {
    points = {Ref<Entity>(p0), Ref<Entity>(p1), Ref<Entity>(p2), Ref<Entity>(p3)};
}

bool BezierSpline::Resolve(std::array<Vector3, 4>& out, bool logMissing) const {
    bool explicitPoints = true;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) {
            explicitPoints = false;
            break;
        }
        // If points[2] is missing, out[0] and out[1] are already filled; the child branch
        // overwrites all four, and callers ignore `out` on false.
        out[i] = points[i]->transform().position();
    }
    if (explicitPoints) return true;
    const Transform& self = transform();
    // Children past the fourth are ignored.
    if (self.childCount() >= 4) {
        for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = self.GetChild(i).position();
        return true;
    }
    if (logMissing && !warned_) {
        warned_ = true;
        Log::Warn("BezierSpline: '" + name() + "' needs four control points (set points or add four children)");
    }
    return false;
}

bool BezierSpline::HasControlPoints() const {
    std::array<Vector3, 4> p;
    // Passing false keeps a mere query from using up the one warning.
    return Resolve(p, false);
}

Vector3 BezierSpline::GetPoint(float t) const {
    std::array<Vector3, 4> p;
    if (!Resolve(p, true)) return transform().position();
    return Bezier::GetPoint(p[0], p[1], p[2], p[3], t);
}

Vector3 BezierSpline::GetTangent(float t) const {
    std::array<Vector3, 4> p;
    if (!Resolve(p, true)) return Vector3::zero();
    return Bezier::GetTangent(p[0], p[1], p[2], p[3], t);
}

}  // namespace vl
