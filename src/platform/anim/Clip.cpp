#include "platform/anim/Clip.h"

#include <algorithm>
#include <utility>

#include "platform/math/Mathf.h"

namespace vl {

namespace {

// Tangent (value per second) at key i: Catmull-Rom inside, flat at the ends so a clip eases in and out.
Vector3 AutoTangent(const std::vector<Keyframe>& keys, std::size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return Vector3::zero();
    const float span = keys[i + 1].time - keys[i - 1].time;
    if (span <= 0.0f) return Vector3::zero();
    return (keys[i + 1].value - keys[i - 1].value) / span;
}

bool IsFlat(const std::vector<Keyframe>& keys, std::size_t i) {
    const Vector3 t = AutoTangent(keys, i);
    return t.x == 0.0f && t.y == 0.0f && t.z == 0.0f;
}

}  // namespace

Vector3 TransformTrack::Sample(float time) const {
    std::size_t cursor = static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; }) -
        keys.begin());
    return Sample(time, cursor);
}

Vector3 TransformTrack::Sample(float time, std::size_t& cursor) const {
    if (keys.empty()) return property == TrackProperty::Scale ? Vector3::one() : Vector3::zero();
    if (time <= keys.front().time) return keys.front().value;
    // Also catches NaN, which no segment holds.
    if (!(time < keys.back().time)) return keys.back().value;
    // Walk from the remembered segment to the one with keys[i1 - 1].time <= time < keys[i1].time; the
    // checks above keep both walks inside the keys.
    std::size_t i1 = std::clamp<std::size_t>(cursor, 1, keys.size() - 1);
    while (keys[i1].time <= time) ++i1;
    while (keys[i1 - 1].time > time) --i1;
    cursor = i1;
    const std::size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // A held pose samples to exactly its value, the same every frame (the blend below would round).
    if (a.value.x == b.value.x && a.value.y == b.value.y && a.value.z == b.value.z &&
        (interpolation != Interpolation::Smooth || (IsFlat(keys, i0) && IsFlat(keys, i1))))
        return a.value;
    const float s = (time - a.time) / span;
    switch (interpolation) {
        case Interpolation::Step: return a.value;
        case Interpolation::Linear: return a.value + (b.value - a.value) * s;
        case Interpolation::Smooth: {
            const float s2 = s * s;
            const float s3 = s2 * s;
            const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
            const float h10 = s3 - 2.0f * s2 + s;
            const float h01 = -2.0f * s3 + 3.0f * s2;
            const float h11 = s3 - s2;
            return a.value * h00 + AutoTangent(keys, i0) * (h10 * span) + b.value * h01 +
                   AutoTangent(keys, i1) * (h11 * span);
        }
    }
    return a.value;
}

Clip::Clip(std::string name, float length, bool loop) : name_(std::move(name)), loop_(loop) { SetLength(length); }

void Clip::SetLength(float seconds) {
    // A zero-length clip would divide normalized time by zero; one frame at 60 Hz is the shortest.
    constexpr float kMinLength = 1.0f / 60.0f;
    length_ = Mathf::IsFinite(seconds) && seconds > kMinLength ? seconds : kMinLength;
}

TransformTrack& Clip::AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                               Interpolation interpolation) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back(TransformTrack{std::move(path), property, interpolation, std::move(keys)});
    return tracks_.back();
}

void Clip::AddEvent(ClipEvent event) {
    event.time = Mathf::Clamp(event.time, 0.0f, length_);
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void Clip::AddEvent(float time, std::string operation) {
    ClipEvent e;
    e.time = time;
    e.operation = std::move(operation);
    AddEvent(std::move(e));
}

}  // namespace vl
