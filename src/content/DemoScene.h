// "Demo" (build index 99): the small components of src/demo that show the engine ticking headless,
// each publishing its state in reflected fields so a trace shows it change.
#pragma once

#include "flow/SceneList.h"
#include "platform/core/Engine.h"

namespace vl::content {

inline constexpr const char* kDemoSceneName = scenes::kDemo.name;
inline constexpr int kDemoSceneIndex = scenes::kDemo.buildIndex;

void RegisterDemoScene(Engine& engine);

}  // namespace vl::content
