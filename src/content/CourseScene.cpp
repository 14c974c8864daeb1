/*
 * Registers the course scene, whose builder parses the embedded level text and then hands the
 * resulting player to the run flow.
 */
#include "content/CourseScene.h"

#include "content/EmbeddedLevels.h"
#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RunFlowContent.h"
#include "platform/core/Engine.h"

namespace vl::content {

namespace {

void BuildCourse(Scene& scene) {
    // An unknown level name gives empty text, which still goes through the parser.
    const BuiltLevel built = BuildLevel(scene, level::Parse(LevelFileText(kCourseLevelFile)));
    AddRunFlow(scene, built.player);
}

}  // namespace

void RegisterCourseScene(Engine& engine) {
    RegisterLevelPieces(engine);
    engine.sceneRegistry().Register(kCourseSceneName, kCourseSceneIndex, BuildCourse);
}

}  // namespace vl::content
