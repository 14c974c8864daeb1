/*
 * Registers the renderer for drawing while enabled and switches it between a shared material and
 * its own copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(MeshRenderer, mesh, castShadows)

void MeshRenderer::OnEnable() { scene().System<RenderRegistry>().meshes.Add(*this, registrySlot_); }
void MeshRenderer::OnDisable() { scene().System<RenderRegistry>().meshes.Remove(*this, registrySlot_); }

Material& MeshRenderer::material() {
    if (shared_) {
        // Copy before letting go, as reset may destroy the last reference. Later calls find
        // shared_ empty and return the same object, keeping earlier edits.
        own_ = *shared_;
        shared_.reset();
    }
    return own_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!material) {
        Log::Warn("MeshRenderer: " + name() + " was given no material; kept its own");
        return;
    }
    shared_ = std::move(material);
}

}  // namespace vl
