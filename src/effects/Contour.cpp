#include "effects/Contour.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace vl {

VL_FIELDS(Contour, _background, _foreground, _lowerThreshold, _upperThreshold, _shader)

void Contour::OnEnable() { OnValidate(); }

void Contour::OnValidate() {
    if (_upperThreshold < _lowerThreshold) _upperThreshold = _lowerThreshold;
}

// Runs after every frame tick, so the values the frame left are the ones drawn.
void Contour::OnAfterFrame() {
    Camera* camera = Get<Camera>();
    if (camera == nullptr || _shader.empty()) {
        if (!warned_)
            Log::Warn("Contour: " + Log::Quote(name()) +
                      (camera == nullptr ? " has no camera" : " has no shader") + "; no contour drawn");
        warned_ = true;
        return;
    }
    // Made here and owned by this component alone: it is never part of a saved scene.
    if (!_material) _material = Material::Create(Color::white(), _shader);
    OnValidate();
    _material->SetColor("_Color0", _background);
    _material->SetColor("_Color1", _foreground);
    _material->SetFloat("_Threshold1", _lowerThreshold);
    _material->SetFloat("_Threshold2", _upperThreshold);
    if (attachedTo_ != camera) {
        Detach();
        camera->AddImagePass(_material);
        attachedTo_ = camera;
    }
}

void Contour::OnDisable() { Detach(); }

void Contour::OnDestroy() {
    Detach();
    _material.reset();
}

void Contour::Detach() {
    if (attachedTo_ && _material) attachedTo_->RemoveImagePass(*_material);
    attachedTo_ = nullptr;
}

}  // namespace vl
