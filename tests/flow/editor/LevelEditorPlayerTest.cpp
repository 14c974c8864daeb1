// The editor as one player uses it from the main menu, with nothing but the pointer, a finger and
// the keyboard: a level built from nothing, test-played to the finish, saved, found in the Custom
// levels list, copied out as a code and pasted in on another device's fresh data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "audio/SongManager.h"
#include "content/Content.h"
#include "flow/CustomLevel.h"
#include "flow/CustomLevelManager.h"
#include "flow/FlowFixture.h"
#include "flow/LevelEditor.h"
#include "flow/LevelEditorFile.h"
#include "flow/LevelFile.h"
#include "flow/LevelFinish.h"
#include "flow/RunHud.h"
#include "flow/SceneList.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Clipboard.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

// Drives the engine through fed pointer, touch, key and text input, running frames in between so
// the UI reacts as it would to a player. Helpers act on what is reachable on screen, and the test
// looks at the session and files only to check results.
class EditorPlayer : public EngineTest {
protected:
    EditorPlayer() {
        AudioDevice::PreferNull(true);
        Physics::ResetSettings();
        UiInput::Install(engine);  // lays the canvases out and routes the pointer, as the window does
        content::RegisterAll(engine);
        // The session, the chosen level and the clipboard are shared beyond one test, so they are
        // emptied here; otherwise a level from an earlier test could show up in the editor.
        LevelEditorSession::Current() = LevelEditorSession{};
        CustomLevelManager::SetChosenLevel("");
        Clipboard::SetText("");
    }
    ~EditorPlayer() override {
        // The song manager is reached through a static pointer. Its entity is destroyed here,
        // while the base class still keeps the engine and its scene alive.
        if (SongManager::instance) engine.scene().DestroyNow(SongManager::instance->entity());
        LevelEditorSession::Current() = LevelEditorSession{};
        CustomLevelManager::SetChosenLevel("");
    }

    // The button of that label the pointer can reach now.
    Button* Reachable(std::string_view label) {
        // The label is compared with the entity's name. A match must also be active and be what
        // the hit test finds at its own pivot, so a button that is covered or scrolled out of view
        // is passed over. The cast to PointerHandler makes both sides of the comparison the same
        // pointer type.
        std::vector<Button*> buttons;
        engine.scene().FindComponents<Button>(buttons);
        for (Button* b : buttons)
            if (b->entity().name() == label && b->entity().activeInHierarchy() &&
                UiInput::Current().HitTest(b->rectTransform()->screenPivot()) == static_cast<PointerHandler*>(b))
                return b;
        return nullptr;
    }
    void ClickAt(Vector2 at) {
        // Moving, pressing and releasing each get their own frame, so the pointer is already in
        // place when the button goes down, and press and release are seen as separate changes.
        Input::FeedPointer(at);
        Run(1);
        Input::FeedKey(KeyCode::kMouse0, true, InputFeed::Scripted);
        Run(1);
        Input::FeedKey(KeyCode::kMouse0, false, InputFeed::Scripted);
        Run(1);
    }
    void TapAt(Vector2 at, int finger = 1) {
        Input::FeedTouch(finger, at, TouchPhase::Began);
        Run(1);
        Input::FeedTouch(finger, at, TouchPhase::Ended);
        Run(2);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. That is why the test
    // checks the scene or the piece count again after important clicks.
    void Click(std::string_view label) {
        Button* b = Reachable(label);
        ASSERT_NE(b, nullptr) << "no button " << label << " within reach";
        ClickAt(b->rectTransform()->screenPivot());
    }
    void Tap(std::string_view label) {
        Button* b = Reachable(label);
        ASSERT_NE(b, nullptr) << "no button " << label << " within reach";
        TapAt(b->rectTransform()->screenPivot(), 7);
    }
    void Press(int key, int times = 1) {
        // Each press is a full down and up over two frames, so 26 presses register as 26 and not
        // as one long hold.
        for (int i = 0; i < times; ++i) {
            Input::FeedKey(key, true, InputFeed::Scripted);
            Run(1);
            Input::FeedKey(key, false, InputFeed::Scripted);
            Run(1);
        }
    }
    void Type(std::string_view text) {
        Input::FeedText(text);
        Run(1);
    }
    // Where the editor's view shows a point of the grid.
    static Vector2 OnScreen(const Vector3& world) {
        // Uses the camera as it stands at the time of the call. A point worked out before the view
        // moves no longer fits afterwards.
        const Vector3 p = Scene::Current().Find<Camera>()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static LevelEditor& Editor() {
        // Looked up anew on each call, because leaving and re-entering the editor scene makes
        // earlier pointers stale.
        LevelEditor* editor = Scene::Current().Find<LevelEditor>();
        EXPECT_NE(editor, nullptr) << "not in the editor but in " << SceneManager::ActiveName();
        return *editor;
    }
    void Rename(const char* field, std::string_view to) {
        LevelEditor& editor = Editor();
        // "Name" selects the name field; any other string selects the creator field.
        InputField& f = std::string_view(field) == "Name" ? *editor.nameField : *editor.creatorField;
        ClickAt(f.rectTransform()->screenPivot());
        ASSERT_TRUE(f.isFocused()) << field;
        // The count is taken from the old text before the first key goes down, so it does not
        // shrink while the field empties. It counts bytes, which is enough for the plain ASCII
        // text used here.
        Press(KeyCode::kBackspace, static_cast<int>(f.text.size()));
        Type(to);
        Press(KeyCode::kReturn);
    }
    // The main menu's Custom levels screen, freshly listed.
    CustomLevelManager& OpenCustomLevels() {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(engine.LoadNow(scenes::kMainMenu.name));
        RunSeconds(0.6f);
        Click("Custom levels");
        RunSeconds(1.0f);
        CustomLevelManager* browser = engine.scene().FindComponent<CustomLevelManager>();
        EXPECT_TRUE(browser != nullptr && browser->entity().activeInHierarchy());
        return *browser;
    }
    CustomLevel* Entry(std::string_view name) {
        std::vector<CustomLevel*> entries;
        engine.scene().FindComponents<CustomLevel>(entries, true);  // the list hides what is scrolled away
        for (CustomLevel* e : entries)
            if (e->levelname && e->levelname->text == name) return e;
        return nullptr;
    }
    void StartNewLevel() {
        OpenCustomLevels();
        Click("New level");
        RunSeconds(1.5f);
        ASSERT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    }
    void SwitchToFreshDataFolder() {
        // The store is closed before the data root changes and reopened inside the new folder. The
        // session is emptied too, but the clipboard is left alone: it is the one thing meant to
        // carry the level across.
        Prefs::Close();
        DataFolder::SetRoot(fresh.path());
        Prefs::Open((fs::path(fresh.path()) / "prefs.db").string());
        LevelEditorSession::Current() = LevelEditorSession{};
    }

    // Plays the second device's data folder; it stays unused until SwitchToFreshDataFolder.
    test::TempFolder fresh;
};

TEST_F(EditorPlayer, BuildsTestsSavesFindsExportsAndImportsALevelByHand) {
    StartNewLevel();
    LevelEditor* editor = &Editor();
    // Refers into this editor's session and is used only until the test play starts. After a scene
    // change the checks go through a freshly fetched editor instead.
    const LevelEditModel& model = editor->session().model;
    ASSERT_EQ(model.pieceCount(), 0);

    // A floor clicked onto the grid with the mouse, then stretched into a lane with the keys.
    Click("Floor");
    ClickAt(OnScreen({0.0f, 0.0f, 10.0f}));
    ASSERT_EQ(model.pieceCount(), 1) << editor->status();
    // The key cycles through four choices. Three presses lead from all to z for the length; two
    // more wrap round to all and on to x for the width. The height is left at 1.
    Press(KeyCode::kX, 3);  // all, x, y, z
    Press(KeyCode::kEquals, 26);
    Press(KeyCode::kX, 2);  // all, x
    Press(KeyCode::kEquals, 2);
    EXPECT_EQ(model.piece(0)->scale, (Vector3{6.0f, 1.0f, 30.0f}));

    // Two fingers pan the view and pinch it closer; neither places anything.
    const Vector3 cameraBefore = editor->session().view.cameraPosition;
    const Vector2 mid = OnScreen({0.0f, 0.0f, 6.0f});
    // Both touches begin before the next frame runs, so they arrive as a pair and not as a single
    // finger followed by another.
    Input::FeedTouch(1, mid + Vector2{-120.0f, 0.0f}, TouchPhase::Began);
    Input::FeedTouch(2, mid + Vector2{120.0f, 0.0f}, TouchPhase::Began);
    Run(1);
    // Over ten steps each finger's distance from the middle grows from 120 to 220 while the middle
    // itself shifts by 40, so pinch and pan happen together.
    for (int step = 1; step <= 10; ++step) {
        const float spread = 120.0f + 10.0f * static_cast<float>(step);
        const Vector2 pan{4.0f * static_cast<float>(step), 0.0f};
        Input::FeedTouch(1, mid + pan + Vector2{-spread, 0.0f}, TouchPhase::Moved);
        Input::FeedTouch(2, mid + pan + Vector2{spread, 0.0f}, TouchPhase::Moved);
        Run(1);
    }
    // The release points equal the last moved positions, 40 plus or minus 220, so lifting the
    // fingers adds no further movement.
    Input::FeedTouch(1, mid + Vector2{40.0f - 220.0f, 0.0f}, TouchPhase::Ended);
    Input::FeedTouch(2, mid + Vector2{40.0f + 220.0f, 0.0f}, TouchPhase::Ended);
    Run(2);
    const Vector3 cameraAfter = editor->session().view.cameraPosition;
    EXPECT_LT(cameraAfter.x, cameraBefore.x) << "the ground follows the fingers to the right";
    EXPECT_LT(cameraAfter.y, cameraBefore.y) << "spreading the fingers flies closer";
    EXPECT_EQ(model.pieceCount(), 1);

    // The Start tapped on the lane with a finger, the Finish clicked further down it.
    Tap("Start");
    // The screen point is worked out after the gesture, with the camera where the pan and pinch
    // left it.
    TapAt(OnScreen({0.0f, 0.0f, 0.0f}));
    Click("Finish");
    ClickAt(OnScreen({0.0f, 0.0f, 14.0f}));
    ASSERT_EQ(model.pieceCount(), 3) << editor->status();
    EXPECT_EQ(model.piece(1)->kind, "Start");
    EXPECT_EQ(model.piece(1)->position, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(model.piece(2)->kind, "Finish");
    Rename("Name", "My level");
    Rename("Creator", "Tester");
    EXPECT_EQ(model.level().name, "My level");
    EXPECT_EQ(model.level().creator, "Tester");
    EXPECT_EQ(model.pieceCount(), 3) << "typing a name must not reach the editor's keys";
    // The reference for the rest of the test: the level must match this text after the test play,
    // after reopening the saved file, after pasting the code and in the imported file.
    const std::string built = model.Text();
    const LevelEditorView viewBefore = editor->session().view;

    // Test play from the Start: the player runs down the lane to the finish and taps back.
    Click("Test start");
    RunSeconds(0.5f);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kCustomLevelPlay.name);
    LevelFinish* finish = Scene::Current().Find<LevelFinish>();
    ASSERT_NE(finish, nullptr);
    Input::FeedKey(KeyCode::kW, true, InputFeed::Scripted);
    // The limit of 600 frames keeps the loop finite if the player never arrives; reaching the
    // finish ends it early.
    for (int frame = 0; frame < 60 * 10 && !finish->playerEntered(); ++frame) Run(1);
    Input::FeedKey(KeyCode::kW, false, InputFeed::Scripted);
    ASSERT_TRUE(finish->playerEntered());
    RunSeconds(0.5f);
    Tap("Back to editor");
    RunSeconds(0.5f);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    // Test play replaced the editor scene, so the old pointer must not be used any more. Level
    // text, camera position and yaw have to come back through the session.
    editor = &Editor();
    EXPECT_EQ(editor->session().model.Text(), built);
    EXPECT_EQ(editor->session().view.cameraPosition, viewBefore.cameraPosition);
    EXPECT_EQ(editor->session().view.yaw, viewBefore.yaw);
    const float best = editor->session().bestTestTime;
    // A run down the lane takes longer than half a second, so an unset or zero time fails here.
    EXPECT_GT(best, 0.5f);
    EXPECT_EQ(editor->bestTimeText->text, "Test best " + RunHud::FormatTime(best));

    // Saved, then found in the Custom levels list and opened from there with Edit.
    Click("Save");
    const std::string saved = Files::Join(LevelEditorFile::Folder(), "My level.clv");
    ASSERT_TRUE(Files::Exists(saved)) << Editor().status();
    Click("Menu");
    RunSeconds(1.0f);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kMainMenu.name) << "a saved level leaves at once";
    Click("Custom levels");
    RunSeconds(1.0f);
    CustomLevel* entry = Entry("My level");
    ASSERT_NE(entry, nullptr) << "the saved level is not listed";
    // Taken from this entry's own child, because a search by the label "Edit" could return the
    // button of another listed level.
    Button* edit = entry->transform().Find("Edit")->entity().Get<Button>();
    const auto inReach = [&] {
        return UiInput::Current().HitTest(edit->rectTransform()->screenPivot()) == static_cast<PointerHandler*>(edit);
    };
    // The list shows only part of its entries, so it is scrolled until the button can be hit. The
    // pivot is read again on each try since scrolling moves it, and ten tries are the limit.
    for (int scroll = 0; scroll < 10 && !inReach(); ++scroll) Click("Down");
    ASSERT_TRUE(inReach());
    ClickAt(edit->rectTransform()->screenPivot());
    RunSeconds(1.5f);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    EXPECT_EQ(Editor().session().model.Text(), built);

    // Copied out as a code and pasted into a new level on another device.
    Click("Copy code");
    const auto code = Clipboard::GetText();
    ASSERT_TRUE(code.has_value()) << Editor().status();
    // Switched before the new level is started, so nothing saved on the first device is available.
    // The zero piece count that follows confirms that the level did not come along by way of the
    // session.
    SwitchToFreshDataFolder();
    StartNewLevel();
    EXPECT_EQ(Editor().session().model.pieceCount(), 0);
    Click("Paste code");
    EXPECT_EQ(Editor().session().model.Text(), built) << Editor().status();
    Click("Save");
    Click("Menu");
    RunSeconds(1.0f);
    Click("Custom levels");
    RunSeconds(1.0f);
    ASSERT_NE(Entry("My level"), nullptr);
    const std::string imported = Files::Join(LevelEditorFile::Folder(), "My level.clv");
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the fresh folder and the file read next is not the first device's copy.
    EXPECT_EQ(imported.rfind(fresh.path(), 0), 0u) << imported;
    EXPECT_EQ(level::Format(level::ReadLevelFile(imported).document), built);
}

}  // namespace
}  // namespace vl::testing
