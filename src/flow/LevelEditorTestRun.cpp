/*
 * Watches a test run each frame, puts its finish time into the editor session once if it is the
 * best, and loads the editor scene on a key press or a call to BackToEditor.
 */
#include "flow/LevelEditorTestRun.h"

#include "flow/LevelEditorSession.h"
#include "flow/SceneList.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"

namespace vl {

VL_FIELDS(LevelEditorTestRun, hud)
VL_OPERATIONS(LevelEditorTestRun, BackToEditor)

void LevelEditorTestRun::OnFrame() {
    if (hud && hud->finished && !counted_) {
        counted_ = true;
        float& best = LevelEditorSession::Current().bestTestTime;
        // Zero or less means no time yet, so the first finish is taken.
        if (!(best > 0.0f) || hud->finishTime < best) best = hud->finishTime;
    }
    if (Input::KeyDown(KeyCode::kF1 + 4) || Input::KeyDown(KeyCode::kTab)) BackToEditor();
}

void LevelEditorTestRun::BackToEditor() {
    if (SceneManager::IsLoadPending()) return;
    SceneManager::Load(scenes::kLevelEditor.name);
}

}  // namespace vl
