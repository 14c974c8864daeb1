// "Demo" (build index 99): the small components of src/demo that show the engine ticking headless,
// each publishing its state in reflected fields so a trace shows it change.
#pragma once

#include "platform/core/Engine.h"

namespace vl::content {

inline constexpr const char* kDemoSceneName = "Demo";
inline constexpr int kDemoSceneIndex = 99;

void RegisterDemoScene(Engine& engine);

}  // namespace vl::content
