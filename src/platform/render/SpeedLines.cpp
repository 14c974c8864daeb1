/*
 * Lists the overlay in its scene's RenderRegistry from enable to disable, which is how
 * CollectRenderView finds it without a scan.
 */
#include "platform/render/SpeedLines.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(SpeedLines, speed, amount, color, lineCount)

void SpeedLines::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().speedLines, this); }
void SpeedLines::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().speedLines, this); }

}  // namespace vl
