// The moving backdrop of the main menu: a rooftop track laid by LevelGeneratorMenu from a fixed
// seed (so every start and every screenshot shows the same city), which the menu camera glides along.
#pragma once

#include <cstdint>

namespace vl {
class Engine;
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kMenuRooftopTemplate = "MenuRooftop";
inline constexpr const char* kMenuRooftopBlueTemplate = "MenuRooftopBlue";
inline constexpr const char* kMenuSkylineTemplate = "MenuSkylineTower";
inline constexpr const char* kMenuSkylineBlueTemplate = "MenuSkylineTowerBlue";
inline constexpr std::uint64_t kMenuTrackSeed = 20261224;

void RegisterMenuTrack(Engine& engine);

// Lays the track, dresses its cubes and sets `camera` gliding along it.
void AddMenuTrack(Scene& scene, Entity& camera);

}  // namespace vl::content
