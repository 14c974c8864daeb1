#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(MeshRenderer, mesh, castShadows)

void MeshRenderer::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().meshes, this); }
void MeshRenderer::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().meshes, this); }

Material& MeshRenderer::material() {
    if (shared_) {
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
