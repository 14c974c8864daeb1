// Scatters copies of template pieces at random places inside a box around a parent, once, on its
// first tick.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vl {

class LevelGenerator : public Component {
    VL_COMPONENT(LevelGenerator)
public:
    std::vector<std::string> Levelprefabs;  // templates to choose from; scene
    Ref<Entity> parent;                     // the pieces' parent; unset puts them at the scene root
    float count = 0.0f;                     // pieces: the loop runs while its counter is below it
    float x = 0.0f, y = 0.0f, z = 0.0f;     // half-extents of the box, in the parent's local units

    void OnStart() override;
    // Builds now, for a scene that needs the pieces while it is built; the first tick then does nothing.
    void Generate();

private:
    bool generated_ = false;
};

}  // namespace vl
