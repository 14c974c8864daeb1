/*
 * Draws shot streaks from a fixed ring of line renderers. A shot takes the next slot, places its
 * two ends and resets its age; the frame tick then ages the visible streaks, fades them and hides
 * them. `lines_` and `ages_` share one index and must keep the same length.
 */
#include "player/combat/GunTracer.h"

#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/LineRenderer.h"

namespace vl {

VL_FIELDS(GunTracer, PoolSize, Lifetime, Width, color, Muzzle)

namespace {

constexpr int kMaxPool = 32;

}  // namespace

GunTracer::~GunTracer() = default;

void GunTracer::OnStart() { BuildPool(); }

void GunTracer::BuildPool() {
    // Makes repeated calls harmless, but also means that a PoolSize or Width changed after the
    // first build has no effect.
    if (!lines_.empty()) return;
    // At least one line is always made, so the modulo in Streak never divides by zero.
    const int count = Mathf::Clamp(PoolSize, 1, kMaxPool);
    lines_.reserve(static_cast<std::size_t>(count));
    ages_.assign(static_cast<std::size_t>(count), Lifetime);
    for (int i = 0; i < count; ++i) {
        Entity& e = entity().scene().CreateEntity("Tracer" + std::to_string(i), &transform());
        LineRenderer& line = e.Add<LineRenderer>();
        line.SetPositionCount(2);
        line.SetWidth(Width);
        line.SetEnabled(false);
        lines_.emplace_back(line);
    }
}

void GunTracer::Streak(const Vector3& end) {
    BuildPool();
    const std::size_t slot = static_cast<std::size_t>(next_);
    // Slots are taken in turn whether or not they are still visible: with six, the seventh shot
    // takes over the first one's streak.
    next_ = (next_ + 1) % static_cast<int>(lines_.size());
    LineRenderer* line = lines_[slot].Get();
    if (line == nullptr) return;
    const Entity* muzzle = Muzzle.Get();
    const Vector3 start = muzzle != nullptr ? muzzle->transform().position() : transform().position();
    line->SetPosition(0, start);
    line->SetPosition(1, end);
    // The last use left this line faded, so the full colour is put back.
    line->startColor = color;
    line->endColor = color;
    ages_[slot] = 0.0f;
    if (!line->enabled()) line->SetEnabled(true);
}

int GunTracer::Visible() const {
    int n = 0;
    for (const Ref<LineRenderer>& l : lines_)
        if (const LineRenderer* line = l.Get(); line != nullptr && line->enabled()) ++n;
    return n;
}

void GunTracer::OnFrame() {
    const float dt = Time::Delta();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        LineRenderer* line = lines_[i].Get();
        if (line == nullptr || !line->enabled()) continue;
        ages_[i] += dt;
        // Checked before the division below, so a Lifetime of 0 hides the streak instead of
        // dividing by zero.
        if (ages_[i] >= Lifetime) {
            line->SetEnabled(false);
            continue;
        }
        // Full bright for the first half of its life, then gone by its end.
        Color faded = color;
        // With a Lifetime of 0.07, age 0.035 gives 2 × 0.5 = 1, still full; age 0.0525 gives 2 ×
        // 0.25 = 0.5, half the alpha.
        faded.a = color.a * Mathf::Clamp01(2.0f * (1.0f - ages_[i] / Lifetime));
        line->startColor = faded;
        line->endColor = faded;
    }
}

void GunTracer::OnDisable() {
    for (const Ref<LineRenderer>& l : lines_)
        if (LineRenderer* line = l.Get()) line->SetEnabled(false);
}

}  // namespace vl
