/*
 * Turns the track's children into a path measured in metres and moves the entity along it. Gather
 * fills points_ and along_ together, one entry per piece. OnFrame advances travelled_ and asks At
 * for averaged places to stand and to look at.
 */
#include "flow/LevelGeneratorMenuGlide.h"

#include <algorithm>
#include <cmath>

#include "flow/LevelGeneratorMenu.h"
#include "platform/core/Time.h"

namespace vl {

VL_FIELDS(LevelGeneratorMenuGlide, track, speed, offset, lookAhead, smoothing)

bool LevelGeneratorMenuGlide::Gather() {
    // Found points are kept; while there are none, each frame tries again.
    if (!points_.empty()) return points_.size() > 1;
    if (!track) return false;
    for (const Transform* piece : track->transform().children()) {
        const Vector3 p = piece->position() + offset;
        along_.push_back(points_.empty() ? 0.0f : along_.back() + Vector3::Distance(points_.back(), p));
        points_.push_back(p);
    }
    return points_.size() > 1;
}

Vector3 LevelGeneratorMenuGlide::At(float distance) const {
    const float d = std::clamp(distance, 0.0f, along_.back());
    // First entry beyond d; along_ starts at 0, so i is at least 1. With entries 0, 10, 25 and d
    // 16, i is 2 and f is 6 / 15 = 0.4.
    const auto next = std::upper_bound(along_.begin(), along_.end(), d);
    if (next == along_.end()) return points_.back();
    const auto i = static_cast<std::size_t>(next - along_.begin());
    const float span = along_[i] - along_[i - 1];
    const float f = span > 0.0f ? (d - along_[i - 1]) / span : 0.0f;
    return points_[i - 1] + (points_[i] - points_[i - 1]) * f;
}

void LevelGeneratorMenuGlide::OnFrame() {
    if (!Gather()) return;
    // The loop ends where the view would look past the last piece.
    const float loop = along_.back() - lookAhead - smoothing;
    if (loop <= 0.0f) return;
    travelled_ = std::fmod(travelled_ + std::max(speed, 0.0f) * Time::Delta(), loop);
    // Shifted so the rearmost sample starts on the first piece; At's clamp holds samples that
    // reach past the last one.
    const float d = travelled_ + smoothing;
    const Vector3 at = (At(d - smoothing) + At(d) + At(d + smoothing)) * (1.0f / 3.0f);
    const Vector3 ahead =
        (At(d + lookAhead - smoothing) + At(d + lookAhead) + At(d + lookAhead + smoothing)) * (1.0f / 3.0f);
    transform().SetPosition(at);
    if (Vector3::Distance(ahead, at) > 1e-3f) transform().LookAt(ahead);
}

}  // namespace vl
