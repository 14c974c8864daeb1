// "Course" (build index 2): the free-running course, built from its level file (levels/Course.level):
// a run-up, wall-run walls on both sides over gaps, a low bar to slide under and ramps to slide down,
// and beside it the traversal route from a vault to the roll after a long drop, each with its finish.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kCourseSceneName = scenes::kCourse.name;
inline constexpr int kCourseSceneIndex = scenes::kCourse.buildIndex;
inline constexpr const char* kCourseLevelFile = "Course";

void RegisterCourseScene(Engine& engine);

}  // namespace vl::content
