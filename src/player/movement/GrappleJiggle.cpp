/*
 * Draws the rope as a sine wave along the line from start to hook. HookLaunch sets the wave's
 * frequency, OnAfterFrame lowers it frame by frame, and at exactly zero the rope becomes a plain
 * two-point line. EvaluateCurve scales the wave's height along the rope.
 */
#include "player/movement/GrappleJiggle.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"

namespace vl {

VL_FIELDS(GrappleJiggle, Amplitude, Division_Distance, CurvePeriod, curveperiodtemp, PeriodDecreaseRate)
VL_OPERATIONS(GrappleJiggle, HookLaunch)

void GrappleJiggle::HookLaunch() { curveperiodtemp = CurvePeriod; }

// Keys must be in rising x order; x outside them takes the nearest end key's value, and an empty
// curve gives 0.
float GrappleJiggle::EvaluateCurve(float x) const {
    if (AmplitudeCurve.empty()) return 0.0f;
    if (x <= AmplitudeCurve.front().x) return AmplitudeCurve.front().y;
    for (size_t i = 1; i < AmplitudeCurve.size(); ++i) {
        const Vector2 a = AmplitudeCurve[i - 1];
        const Vector2 b = AmplitudeCurve[i];
        if (x <= b.x) return b.x > a.x ? Mathf::Lerp(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
    }
    return AmplitudeCurve.back().y;
}

void GrappleJiggle::OnAfterFrame() {
    LineRenderer* line = rend.Get();
    Entity* start = Hookstart.Get();
    const Entity* hook = Hook.Get();
    if (line == nullptr || start == nullptr || hook == nullptr || !line->isActiveAndEnabled()) return;
    const Vector3 from = start->transform().position();
    const Vector3 to = hook->transform().position();
    if (curveperiodtemp != 0.0f && Division_Distance > 0.0f) {
        const Vector3 d = to - from;
        const float length = d.magnitude();
        // Halves round to even, as the default floating-point rounding does.
        const int n = static_cast<int>(std::nearbyint(length / Division_Distance));
        const Vector3 u = d.normalized();
        if (length > 0.0f) start->transform().SetRotation(Quaternion::LookRotation(u));
        // A 10.4 m rope at 1 m spacing gets n = 10: points 1 to 8 sit at 1 to 8 m and point 9 on
        // the hook.
        line->SetPositionCount(n);
        // The clamp lands on exactly 0, which the straight-line test below needs; from 10, losing
        // 10 per second, that takes one second.
        if (curveperiodtemp > 0.0f)
            curveperiodtemp = Mathf::Clamp(curveperiodtemp - PeriodDecreaseRate * Time::Delta(), 0.0f, 1000.0f);
        // A rope of up to half a division rounds to no points, and index n - 1 would then be
        // negative.
        if (n != 0) {
            const Vector3 up = start->transform().up();
            line->SetPosition(0, from);
            line->SetPosition(n - 1, to);
            for (int k = 1; k < n - 1; ++k) {
                const float along = static_cast<float>(k) * Division_Distance;
                const float wave = std::sin(along * curveperiodtemp);
                line->SetPosition(k, from + u * along + up * (Amplitude * EvaluateCurve(along / length) * wave));
            }
        }
    }
    // Not an else: the block above may have just reached zero, and the rope is then straight in
    // the same frame.
    if (curveperiodtemp == 0.0f) {
        line->SetPositionCount(2);
        line->SetPosition(0, from);
        line->SetPosition(1, to);
    }
}

}  // namespace vl
