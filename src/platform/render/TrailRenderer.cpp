/*
 * Records the entity's path in a fixed ring of samples, stamped by a clock that advances only in
 * OnAfterFrame. Each such call first drops expired samples from the old end, then may add the
 * present position at the new end, so ages fall from index 0 upwards.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(TrailRenderer, time, startWidth, endWidth, color, minVertexDistance, emitting)
VL_OPERATIONS(TrailRenderer, Clear)

void TrailRenderer::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().trails, this); }
void TrailRenderer::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().trails, this); }

const TrailRenderer::Sample& TrailRenderer::At(int index) const {
    return ring_[static_cast<size_t>((head_ + index) % kMaxPoints)];
}

Vector3 TrailRenderer::Point(int index) const { return index >= 0 && index < count_ ? At(index).position : Vector3{}; }

float TrailRenderer::PointAge(int index) const { return index >= 0 && index < count_ ? now_ - At(index).born : 0.0f; }

void TrailRenderer::Push(const Vector3& p, float now) {
    // A full ring gives up its oldest sample: with head_ at 63, head_ wraps to 0 and the new
    // sample lands in slot 63.
    if (count_ == kMaxPoints) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    ring_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = Sample{p, now};
    ++count_;
}

void TrailRenderer::OnAfterFrame() {
    now_ += Time::Delta();
    const float life = time > 0.0f ? time : 0.0f;
    while (count_ > 0 && now_ - At(0).born > life) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    // Tested after the expiry, so a trail that stops emitting still fades away.
    if (!emitting) return;
    const Vector3 p = transform().position();
    if (count_ == 0 || Vector3::Distance(At(count_ - 1).position, p) >= minVertexDistance) Push(p, now_);
}

}  // namespace vl
