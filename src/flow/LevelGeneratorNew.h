// Stacks track pieces (templates carrying a LevelPrefab) under itself, once, on its first tick:
// each at the next spawn place raised by a random height. A piece with an exit moves the next spawn
// place to that exit, so the pieces join into one course.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class LevelPrefab;

class LevelGeneratorNew : public Component {
    VL_COMPONENT(LevelGeneratorNew)
public:
    std::vector<std::string> Levelprefabs;  // templates of track pieces; scene
    float TrackLength = 0.0f;               // pieces: the loop runs while its counter is below it
    float MinY = 0.0f, MaxY = 0.0f;         // local units: range of each piece's random height
    Ref<LevelPrefab> Oldprefab;             // the last piece spawned

    void OnStart() override;
    // Builds the track now, for a scene that places things after its end; the first tick then does nothing.
    void Generate();

    // Where the piece after the last one would go, in this generator's local space.
    [[nodiscard]] Vector3 nextSpawnLocation() const { return NextSpawnLocation; }
    [[nodiscard]] Quaternion nextSpawnRotation() const { return NextSpawnRotation; }

private:
    void Advance(const LevelPrefab& piece);

    Vector3 NextSpawnLocation;
    Quaternion NextSpawnRotation = Quaternion::identity();
    bool generated_ = false;
};

}  // namespace vl
