// A polyline drawn as a camera-facing strip (ropes, tracers).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class LineRenderer : public Component {
    VL_COMPONENT(LineRenderer)
public:
    float startWidth = 0.05f;  // metres
    float endWidth = 0.05f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;  // else the points are in the entity's local space

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);  // new points start at the origin; negative counts as 0
    // Out-of-range indices are ignored with a log line.
    void SetPosition(int index, const Vector3& position);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    [[nodiscard]] const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const Color& c) { startColor = endColor = c; }
    // The point in world space, whichever space the points are kept in.
    [[nodiscard]] Vector3 WorldPoint(int index) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace vl
