// A gun's tracers: a short bright streak from the muzzle to where each shot's ray stopped, fading out
// in a few hundredths of a second. A few streaks are made once and reused in turn, so a shot
// allocates nothing.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class LineRenderer;

class GunTracer : public Component {
    VL_COMPONENT(GunTracer)
public:
    ~GunTracer() override;

    int PoolSize = 6;         // streaks kept; a shotgun's pellets of one pull share them, 1-32
    float Lifetime = 0.07f;   // s a streak stays, fading over its second half
    float Width = 0.03f;      // m
    Color color{1.0f, 0.9f, 0.55f, 0.9f};
    Ref<Entity> Muzzle;       // where streaks start; the gun's own position when unset

    // A streak from the muzzle towards `end` (world space).
    void Streak(const Vector3& end);
    // Streaks being drawn now.
    [[nodiscard]] int Visible() const;
    [[nodiscard]] const std::vector<Ref<LineRenderer>>& lines() const { return lines_; }

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    // The streaks, made once with this gun's tuning: by the builder once it is tuned, else at the
    // first tick (or the first shot, if sooner).
    void BuildPool();

private:
    std::vector<Ref<LineRenderer>> lines_;
    std::vector<float> ages_;  // s since each streak was fired; past Lifetime: hidden
    int next_ = 0;
};

}  // namespace vl
