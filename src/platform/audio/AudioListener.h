// The ears of the scene: spatial sources are heard relative to the active listener's transform.
#pragma once

#include "platform/core/Component.h"

namespace vl {

// With several enabled listeners the most recently enabled one hears.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    VL_COMPONENT(AudioListener)
};

}  // namespace vl
