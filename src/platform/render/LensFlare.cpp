/*
 * Exposes the flare's fields to reflection and keeps it in the scene's flare list between OnEnable
 * and OnDisable.
 */
#include "platform/render/LensFlare.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(LensFlare, brightness, color, size)

void LensFlare::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().flares, this); }
void LensFlare::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().flares, this); }

}  // namespace vl
