// A yard where every projectile flies at once, for looking at them: bullets coming from 30 m, a
// grenade going off, a burning molotov, a rocket across the view, an axe in a wall.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kProjectilesSceneName = scenes::kProjectiles.name;
inline constexpr int kProjectilesSceneIndex = scenes::kProjectiles.buildIndex;

void RegisterProjectileReviewScene(Engine& engine);

}  // namespace vl::content
