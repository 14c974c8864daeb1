// A ribbon left behind a moving entity: points fade out after `time` seconds.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class TrailRenderer : public Component {
    VL_COMPONENT(TrailRenderer)
public:
    static constexpr int kMaxPoints = 64;

    float time = 0.5f;                 // seconds a point lives, > 0
    float startWidth = 0.1f;           // metres, at the newest point
    float endWidth = 0.0f;             // at the oldest point
    Color color = Color::white();      // alpha fades to 0 along the trail
    float minVertexDistance = 0.1f;    // metres moved before a new point is recorded
    bool emitting = true;

    void Clear() { count_ = 0; }
    [[nodiscard]] int pointCount() const { return count_; }
    // Oldest first.
    [[nodiscard]] Vector3 Point(int index) const;
    [[nodiscard]] float PointAge(int index) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    struct Sample {
        Vector3 position;
        float born = 0.0f;
    };
    void Push(const Vector3& p, float now);
    [[nodiscard]] const Sample& At(int index) const;

    std::array<Sample, kMaxPoints> ring_{};
    int head_ = 0;  // index of the oldest sample
    int count_ = 0;
    float now_ = 0.0f;
};

}  // namespace vl
