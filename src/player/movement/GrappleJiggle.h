// Draws the grapple rope as a line that wobbles after a launch and straightens out as the wobble decays.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace vl {

class LineRenderer;

class GrappleJiggle : public Component {
    VL_COMPONENT(GrappleJiggle)
public:
    Ref<Entity> Hookstart;  // rope start, at the launcher; scene
    Ref<Entity> Hook;       // rope end; scene
    Ref<LineRenderer> rend;
    // Wobble amplitude over the rope, keys (position 0..1 from start to hook, factor), linear between keys.
    std::vector<Vector2> AmplitudeCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    float Amplitude = 0.3f;          // m; scene
    float Division_Distance = 1.0f;  // m between rope points; scene
    float CurvePeriod = 10.0f;       // wobble frequency at launch; scene
    float curveperiodtemp = 0.0f;    // current wobble frequency
    float PeriodDecreaseRate = 10.0f;  // frequency lost per second; scene

    void HookLaunch();
    [[nodiscard]] float EvaluateCurve(float x) const;

    void OnAfterFrame() override;
};

}  // namespace vl
