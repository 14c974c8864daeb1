/*
 * Exposes the light's fields to reflection and keeps it in the scene's light list between OnEnable
 * and OnDisable.
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(Light, type, color, intensity, range)

void Light::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().lights, this); }
void Light::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().lights, this); }

}  // namespace vl
