#include "content/LevelScene.h"

#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RunFlowContent.h"
#include "flow/CustomLevelManager.h"
#include "flow/LevelFile.h"
#include "flow/RunRecorder.h"
#include "flow/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace vl::content {

namespace {

constexpr std::size_t kQuotedPathBytes = 200;

void BuildChosenLevel(Scene& scene) {
    const std::string& path = CustomLevelManager::ChosenLevel();
    const level::LevelFileResult file = path.empty() ? level::LevelFileResult{} : level::ReadLevelFile(path);
    const BuiltLevel built = file.ok() ? BuildLevel(scene, file.document) : BuiltLevel{};
    if (built.solids == 0) {
        const char* why = file.ok() ? "has nothing to play" : level::Describe(file.status);
        Log::Warn(path.empty() ? std::string("Level: no level chosen")
                               : "Level: " + Log::Quote(path, kQuotedPathBytes) + " " + why);
        CustomLevelManager::SetPendingMessage(kNothingToPlay);
        SceneManager::Load(scenes::kMainMenu.buildIndex);
        return;
    }
    AddRunFlow(scene, built.player, file.document.name);
    if (RunRecorder* recorder = scene.FindComponent<RunRecorder>()) recorder->levelPath = path;
}

}  // namespace

void RegisterLevelScene(Engine& engine) {
    RegisterLevelPieces(engine);
    engine.sceneRegistry().Register(kLevelSceneName, kLevelSceneIndex, BuildChosenLevel);
}

}  // namespace vl::content
