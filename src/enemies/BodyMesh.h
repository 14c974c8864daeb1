// The body model's mesh slot: enemies of one template wear different bodies (a torn zombie, a swollen
// one) by name. A look recolours and reshapes the model's primitive parts.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class BodyMesh : public Component {
    VL_COMPONENT(BodyMesh)
public:
    ~BodyMesh() override;

    std::string mesh;  // name of the look worn now; "" = the model as built

    // Applies a registered look to this model; an unknown name logs once and keeps the current look.
    // "" puts the model back as built.
    void SetMesh(const std::string& name);

    // Puts on the look a template named in `mesh`.
    void OnStart() override;

private:
    struct BuiltPart {
        std::string path;
        Vector3 scale;
        Color color;
        float emission = 0.0f;
    };
    // The part as built, remembered the first time a look touches it.
    const BuiltPart* Built(const std::string& path, Entity& part);
    void Restore();

    std::vector<BuiltPart> built_;
};

}  // namespace vl
