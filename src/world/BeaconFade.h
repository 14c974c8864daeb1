// The glowing post over a pickup shows from afar and fades away as the camera comes near, so it finds
// the pickup from 20 m without standing in the player's face once the pickup itself is in plain view.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace vl {

class BeaconFade : public Component {
    VL_COMPONENT(BeaconFade)
public:
    Ref<MeshRenderer> beacon;  // the post; its colour's opacity is the one it has from afar
    float hiddenWithin = 4.0f; // m from the camera: gone inside this; default 4
    float fullFrom = 12.0f;    // m from the camera: at full opacity beyond this; default 12

    void OnStart() override;
    void OnAfterFrame() override;

    // The share of the full opacity at a camera distance in metres: 0 inside `hiddenWithin`, 1 from
    // `fullFrom` on, eased between.
    [[nodiscard]] float Visibility(float distance) const;

private:
    float fullAlpha_ = 1.0f;
    float shownAlpha_ = -1.0f;
};

}  // namespace vl
