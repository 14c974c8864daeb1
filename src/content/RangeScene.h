// "Range" (build index 3): a firing line with targets at 10, 25, 50 and 100 m that fall when hit and
// stand up again, crates to push with shots, and cover, built from its level file (levels/Range.level),
// so every gun can be tried without enemies.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kRangeSceneName = scenes::kRange.name;
inline constexpr int kRangeSceneIndex = scenes::kRange.buildIndex;
inline constexpr const char* kRangeLevelFile = "Range";
inline constexpr const char* kRangeTargetTemplate = "RangeTarget";
inline constexpr const char* kRangeCrateTemplate = "RangeCrate";

// Also registers the "Target" and "Crate" piece kinds, so any level file may place them.
void RegisterRangeScene(Engine& engine);

}  // namespace vl::content
