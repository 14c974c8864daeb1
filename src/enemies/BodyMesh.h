// The body model's mesh slot: enemies of one template wear different bodies (a torn zombie, a swollen
// one) by name. A look recolours and reshapes the model's primitive parts.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vl {

class BodyMesh : public Component {
    VL_COMPONENT(BodyMesh)
public:
    ~BodyMesh() override;

    std::string mesh;  // name of the look worn now; "" = the model as built

    // Applies a registered look to this model; an unknown name logs once and keeps the current look.
    void SetMesh(const std::string& name);
};

}  // namespace vl
