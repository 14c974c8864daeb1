// Where an on-screen control rests. The layout code moves the marker; the control follows it.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class RectTransform;

class InitialPositionMarker : public Component {
    VL_COMPONENT(InitialPositionMarker)
public:
    bool visible = false;  // draws a faint ring where the control rests (layout editing)

    void OnCreate() override;  // adds a RectTransform when the entity has none
    [[nodiscard]] RectTransform* rectTransform() const;
};

}  // namespace vl
