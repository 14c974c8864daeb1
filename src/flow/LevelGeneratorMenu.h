// Lays a track of template pieces, each one random whole-unit step from the one before, once, on
// its first tick (the moving track behind the main menu).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class LevelGeneratorMenu : public Component {
    VL_COMPONENT(LevelGeneratorMenu)
public:
    std::vector<std::string> Levelprefabs;  // templates to choose from; scene
    float TrackLength = 0.0f;               // pieces: the loop runs while its counter is below it
    float MinX = 0.0f, MaxX = 0.0f;         // local units: range of each step, per axis
    float MinY = 0.0f, MaxY = 0.0f;
    float MinZ = 0.0f, MaxZ = 0.0f;
    Vector3 currentOffset;  // the last step drawn, whole numbers
    Ref<Entity> Oldprefab;  // the previous piece: the scene's first anchor, then the last one laid

    void OnStart() override;
    // Builds now, for a scene that needs the pieces while it is built; the first tick then does nothing.
    void Generate();

private:
    bool generated_ = false;
};

}  // namespace vl
