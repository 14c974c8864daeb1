// Builds a level's pieces into a scene through the piece kind table, with the player at its start.
#pragma once

#include <optional>

#include "flow/LevelFormat.h"
#include "platform/math/Vector3.h"

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

struct BuiltLevel {
    int solids = 0;            // pieces the player can stand on or use
    Entity* player = nullptr;  // null when there is nothing to play
    Entity* finish = nullptr;  // the first finish
    int killVolumes = 0;
    std::optional<Vector3> start;  // where the player was spawned
};

// Builds the pieces into the scene in their order, then spawns the player at the first start, turned to
// its yaw (or above the first solid piece). Every cause of a bad field is logged once, with a count.
BuiltLevel BuildLevel(Scene& scene, const level::Document& level);

}  // namespace vl::content
