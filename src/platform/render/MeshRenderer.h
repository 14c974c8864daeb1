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
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType mesh, Color color = Color::white()) : mesh(mesh), own_(color) {}
    MeshRenderer(PrimitiveType mesh, std::shared_ptr<Material> material) : mesh(mesh), shared_(std::move(material)) {}

    PrimitiveType mesh = PrimitiveType::Box;
    bool castShadows = true;  // into the sun's shadow map

    // The material as given, shared with every renderer that was given it (edits show on all of
    // them); the renderer's own material when it was given none.
    [[nodiscard]] Material& sharedMaterial() { return shared_ ? *shared_ : own_; }
    [[nodiscard]] const Material& sharedMaterial() const { return shared_ ? *shared_ : own_; }
    // The shared material given; null while the renderer draws its own.
    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterialPtr() const { return shared_; }
    // This renderer's own material: the first call copies the shared one, so edits stay local.
    [[nodiscard]] Material& material();
    // Swaps the material (shared); a null material is refused with a log line.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }
    // The material drawn: the shared one while one is given, else the renderer's own.
    [[nodiscard]] const Material& drawnMaterial() const { return shared_ ? *shared_ : own_; }
    [[nodiscard]] bool hasInstanceMaterial() const { return !shared_; }

    [[nodiscard]] Color color() const { return drawnMaterial().color(); }
    void SetColor(const Color& c) { material().SetColor(c); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Held by value: a renderer made with a colour, as every spawned copy's are, takes no heap block.
    Material own_;
    std::shared_ptr<Material> shared_;  // set while a shared material is drawn
    int registrySlot_ = -1;             // in the scene's render registry while active and enabled
};

}  // namespace vl
