// The glint of a gun's scope: its lens flare fades in over the first second and then holds.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class LensFlare;

class ScopeFlare : public Component {
    VL_COMPONENT(ScopeFlare)
public:
    Ref<LensFlare> lensflare;  // the flare to fade in; scene

    void OnFrame() override;

private:
    float t = 0.0f;  // s since this component started ticking
};

}  // namespace vl
