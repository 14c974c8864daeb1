// The looks an enemy body model can wear, by name, per engine like its animator controllers: content
// registers them, BodyMesh applies them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class Engine;

// One primitive part of the model as a look wears it.
struct BodyPartLook {
    std::string part;                 // path of the part's entity below the model ("Hips/Spine/Torso")
    Color color = Color::white();
    Vector3 scale = Vector3::one();   // multiplies the part's scale as built; default unchanged
    float emission = 0.0f;            // multiples of the colour; above 1 glows through bloom
};

struct BodyLook {
    std::string name;
    std::vector<BodyPartLook> parts;
};

class BodyLooks {
public:
    [[nodiscard]] static BodyLooks& Of(Engine& engine);
    [[nodiscard]] static BodyLooks& Current();

    // Registering a name again replaces the look for models that put it on afterwards.
    void Register(BodyLook look);
    [[nodiscard]] const BodyLook* Find(std::string_view name) const;

private:
    std::vector<BodyLook> looks_;
};

}  // namespace vl
