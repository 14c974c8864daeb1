/*
 * Stores a line's points with bounds-checked access and keeps the component in the scene's line
 * list between OnEnable and OnDisable.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(LineRenderer, startWidth, endWidth, startColor, endColor, useWorldSpace)

void LineRenderer::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().lines, this); }
void LineRenderer::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().lines, this); }

// Resizing keeps the points that still fit, so a line can grow or shrink without being set again.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warn("LineRenderer: point " + std::to_string(index) + " is outside the " +
                  std::to_string(positionCount()) + " points of " + name());
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is answered silently with zero.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 p = GetPosition(index);
    // In local mode the zero from a bad index is transformed too, so it comes out at the entity's
    // origin.
    return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace vl
