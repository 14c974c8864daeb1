/*
 * Turns the level file chosen for play into a running scene, or sends the player elsewhere when it
 * yields nothing to stand on. The file is read and built first, and the count of solids decides
 * the rest: with none, a message is left behind and another scene is loaded; otherwise the run
 * flow is laid over the level. A test run from the editor differs in where it falls back to and in
 * the extra button it gets.
 */
#include "content/LevelScene.h"

#include <filesystem>

#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "flow/CustomLevelManager.h"
#include "flow/LevelEditor.h"
#include "flow/LevelEditorSession.h"
#include "flow/LevelEditorTestRun.h"
#include "flow/RunHud.h"
#include "flow/LevelFile.h"
#include "flow/RunRecorder.h"
#include "flow/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"

namespace vl::content {

namespace {

constexpr std::size_t kQuotedPathBytes = 200;
constexpr int kBackToEditorSortOrder = 20;  // over the run's HUD

// A test run from the editor: its best time goes back to the editor, and so does the player on F5,
// Tab or the button at the top.
void AddBackToEditor(Scene& scene) {
    Entity& canvas = AddCanvas(scene, "EditorTest", kBackToEditorSortOrder);
    LevelEditorTestRun& run = canvas.Add<LevelEditorTestRun>();
    // The HUD has to be in the scene by now; without one the test run simply has no link to it.
    if (RunHud* hud = scene.FindComponent<RunHud>()) run.hud = *hud;
    Entity& button = AddButton(scene, canvas, "Back to editor", {0.0f, 0.0f}, {OperationBinding::To(run, "BackToEditor")},
                               {380.0f, 80.0f});
    RectTransform& rt = *button.Get<RectTransform>();
    rt.SetAnchor({0.5f, 1.0f});
    rt.anchoredPosition = {0.0f, -60.0f};
}

void BuildChosenLevel(Scene& scene) {
    const std::string& path = CustomLevelManager::ChosenLevel();
    // An empty path never reaches the file reader, and a failed read never reaches the builder.
    const level::LevelFileResult file = path.empty() ? level::LevelFileResult{} : level::ReadLevelFile(path);
    const BuiltLevel built = file.ok() ? BuildLevel(scene, file.document) : BuiltLevel{};
    LevelEditorSession& editor = LevelEditorSession::Current();
    // The flag alone is not enough: the file's last path component must match too, so another
    // level played while the flag is still set counts as an ordinary run.
    const bool testRun = editor.testing && std::filesystem::path(path).filename() == LevelEditor::kTestFileName;
    // Comes before the general case below, which would send the editor's user to the main menu
    // instead.
    if (built.solids == 0 && testRun) {
        editor.message = kNothingToPlay;
        SceneManager::Load(scenes::kLevelEditor.buildIndex);
        return;
    }
    if (built.solids == 0) {
        const char* why = file.ok() ? "has nothing to play" : level::Describe(file.status);
        Log::Warn(path.empty() ? std::string("Level: no level chosen")
                               : "Level: " + Log::Quote(path, kQuotedPathBytes) + " " + why);
        CustomLevelManager::SetPendingMessage(kNothingToPlay);
        SceneManager::Load(scenes::kMainMenu.buildIndex);
        return;
    }
    AddRunFlow(scene, built.player, file.document.name);
    // Looked up only after the run flow is added, so a recorder that came with it is found.
    if (RunRecorder* recorder = scene.FindComponent<RunRecorder>()) recorder->levelPath = path;
    if (testRun) AddBackToEditor(scene);
}

}  // namespace

void RegisterLevelScene(Engine& engine) {
    RegisterLevelPieces(engine);
    engine.sceneRegistry().Register(kLevelSceneName, kLevelSceneIndex, BuildChosenLevel);
}

}  // namespace vl::content
