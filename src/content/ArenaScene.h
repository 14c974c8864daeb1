// "Arena" (build index 4): walls, cover and crates from its level file (levels/Arena.level), with a
// spawner that keeps one enemy of each kind alive, so fights can be played before the open world.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kArenaSceneName = scenes::kArena.name;
inline constexpr int kArenaSceneIndex = scenes::kArena.buildIndex;
inline constexpr const char* kArenaLevelFile = "Arena";
inline constexpr const char* kEnemySpawnTemplate = "EnemySpawnPoint";
inline constexpr const char* kEnemySpawnTag = "EnemySpawn";
inline constexpr const char* kArenaSpawnerName = "ArenaSpawner";

// Also registers the "EnemySpawn" piece kind, a marker any level file may place.
void RegisterArenaScene(Engine& engine);

}  // namespace vl::content
