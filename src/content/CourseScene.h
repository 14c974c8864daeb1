// "Course" (build index 2): a free-running course for the movement: a run-up, wall-run walls on both sides
// over gaps, a low bar to slide under and ramps to slide down.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kCourseSceneName = "Course";
inline constexpr int kCourseSceneIndex = 2;

void RegisterCourseScene(Engine& engine);

}  // namespace vl::content
