// Camera settings from the stored preferences: bloom, aspect and render resolution.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"

namespace vl {

class CamPrefs : public Component {
    VL_COMPONENT(CamPrefs)
public:
    void OnStart() override;

private:
    Ref<Camera> cam;
    Ref<Bloom> bloom;
};

}  // namespace vl
