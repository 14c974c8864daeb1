// Draws one primitive mesh with a material at its entity's transform.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace vl {

class MeshRenderer : public Component {
    VL_COMPONENT(MeshRenderer)
public:
    MeshRenderer() : shared_(Material::Create()), ownsShared_(true) {}
    explicit MeshRenderer(PrimitiveType mesh, Color color = Color::white())
        : mesh(mesh), shared_(Material::Create(color)), ownsShared_(true) {}
    MeshRenderer(PrimitiveType mesh, std::shared_ptr<Material> material)
        : mesh(mesh), shared_(material ? std::move(material) : Material::Create()) {}

    PrimitiveType mesh = PrimitiveType::Box;
    bool castShadows = true;  // into the sun's shadow map

    // The material as given, shared with every renderer that was given it. Edits show on all of them.
    [[nodiscard]] Material& sharedMaterial() const { return *shared_; }
    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterialPtr() const { return shared_; }
    // This renderer's own material: the first call copies the shared one, so edits stay local.
    [[nodiscard]] Material& material();
    // Swaps the material (shared); a null material is refused with a log line.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }
    // The material drawn: the instance once one exists, else the shared one.
    [[nodiscard]] const Material& drawnMaterial() const { return *shared_; }
    [[nodiscard]] bool hasInstanceMaterial() const { return ownsShared_; }

    [[nodiscard]] Color color() const { return shared_->color(); }
    void SetColor(const Color& c) { material().SetColor(c); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> shared_;
    bool ownsShared_ = false;  // shared_ is this renderer's own instance
};

}  // namespace vl
