// "GeneratedRun" (build index 5): a course stacked by LevelGeneratorNew from the run pieces below,
// laid from a seed (the one chosen on the Levels screen, else the run's own), with a finish at its
// end, the time trial of every play scene and the seed on screen. Track piece templates, each a
// 6 m lane running along +z from its root to its "End" child, with building cubes along both sides:
//   "RunFlat"  12 m of level lane;       "RunRamp"  a ramp up 1.5 m, 16 m long;
//   "RunDrop"  a 1.5 m drop, 14 m long;  "RunVault" 12 m with a low block to vault.
#pragma once

#include <cstdint>

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kGeneratedRunSceneName = scenes::kGeneratedRun.name;
inline constexpr int kGeneratedRunSceneIndex = scenes::kGeneratedRun.buildIndex;
inline constexpr int kGeneratedRunPieces = 10;

void RegisterGeneratedRunScene(Engine& engine);

}  // namespace vl::content
