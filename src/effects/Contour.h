// A full-screen contour image pass on its camera: edges in the foreground colour over the
// background colour, with two thresholds. The drawing itself is the renderer's contour pass; this
// component keeps the pass's material and its values.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace vl {

class Camera;
class Material;

class Contour : public Component {
    VL_COMPONENT(Contour)
public:
    Color _background{0.0f, 0.0f, 0.0f, 1.0f};  // "_Color0"; alpha is how much it covers the image
    Color _foreground{1.0f, 1.0f, 1.0f, 1.0f};  // "_Color1", the edges
    float _lowerThreshold = 0.1f;               // "_Threshold1": edge strength where lines start, [0, 1]
    float _upperThreshold = 0.2f;               // "_Threshold2": where they are full; never below the lower
    std::string _shader{Shaders::Contour};      // the contour shader by name

    void OnEnable() override;
    void OnAfterFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    // After an edit of the settings: the upper threshold is raised to the lower one.
    void OnValidate();

    // The material the pass draws with; null before the first frame.
    [[nodiscard]] const Material* material() const { return _material.get(); }

private:
    void Detach();

    std::shared_ptr<Material> _material;
    Ref<Camera> attachedTo_;
    bool warned_ = false;
};

}  // namespace vl
