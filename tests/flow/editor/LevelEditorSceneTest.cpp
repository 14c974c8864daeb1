// The editor as a player meets it: its scene, scripted mouse, keys and touches, test play to the
// finish and back, saving where the level browser finds it, and level codes across data folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "content/Content.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/FlowFixture.h"
#include "flow/LevelEditor.h"
#include "flow/LevelEditorFile.h"
#include "flow/LevelEditorTestRun.h"
#include "flow/LevelFile.h"
#include "flow/LevelFinish.h"
#include "flow/LevelFolders.h"
#include "flow/PieceKinds.h"
#include "flow/SceneList.h"
#include "flow/ShareCode.h"
#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Clipboard.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

// The session, the chosen level and the clipboard are reached through static calls, so they
// outlive a scene load. Tests rely on that to hand a level from one scene to the next, and the
// fixture resets the session and the chosen level on both sides of a test so that nothing leaks
// into its neighbour.
class Editor : public EngineTest {
protected:
    Editor() {
        // Content is registered before any test loads a scene or asks for the palette; the default
        // folders are set up next because saving and listing read their paths from the
        // preferences.
        content::RegisterAll(engine);
        LevelFolders::EnsureDefaults();
        LevelEditorSession::Current() = LevelEditorSession{};
        CustomLevelManager::SetChosenLevel("");
        Clipboard::SetText("");
    }
    ~Editor() override {
        LevelEditorSession::Current() = LevelEditorSession{};
        CustomLevelManager::SetChosenLevel("");
    }

    // The reference belongs to the scene just loaded. After another scene load, take a new one
    // from here or from Find; the session is what carries the level across.
    LevelEditor& Open() {
        EXPECT_TRUE(engine.LoadNow(scenes::kLevelEditor.name));
        Run(2);
        LevelEditor* editor = Scene::Current().Find<LevelEditor>();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    // Gives the palette index that SelectKind takes. An unknown name yields palette().size(), one
    // past the last valid index, which the test of every registered kind uses to detect a kind
    // that is not offered.
    static int Kind(const LevelEditor& editor, std::string_view name) {
        const auto& p = editor.palette();
        return static_cast<int>(std::find(p.begin(), p.end(), name) - p.begin());
    }
    // A lane to run down: floor, start, finish, placed and sized with the editor's own tools.
    static void BuildLane(LevelEditor& editor) {
        // Each placed piece stays selected, so the Grow calls act on the floor until the Start is
        // placed. Axis 3 is z and axis 1 is x: the floor has to reach from the Start at z 0 past
        // the Finish at z 14.
        editor.SelectKind(Kind(editor, "Floor"));
        editor.PlaceAt({0.0f, 0.0f, 10.0f});
        editor.scaleAxis = 3;
        for (int i = 0; i < 26; ++i) editor.Grow();
        editor.scaleAxis = 1;
        for (int i = 0; i < 2; ++i) editor.Grow();
        editor.SelectKind(Kind(editor, "Start"));
        editor.PlaceAt({0.0f, 0.0f, 0.0f});
        editor.SelectKind(Kind(editor, "Finish"));
        editor.PlaceAt({0.0f, 0.0f, 14.0f});
        // Leaves placing mode, so that a later click selects instead of adding a fourth piece.
        editor.SelectMode();
    }
    // The press and the release each get their own frame. Fed within one frame, the press could go
    // unseen, and without the release a second Click of the same key would not count as a new
    // press.
    void Click(int key) {
        Input::FeedKey(key, true);
        Run(1);
        Input::FeedKey(key, false);
        Run(1);
    }
    // The modifier goes down before the key and comes up after it, so it is held for both frames
    // of the click. Its own release is picked up by whichever frame runs next.
    void Chord(int modifier, int key) {
        Input::FeedKey(modifier, true);
        Click(key);
        Input::FeedKey(modifier, false);
    }
    // Read from the preferences at each call, so the answer follows a test that moves to another
    // data folder.
    [[nodiscard]] static std::string EditorFolder() { return Prefs::GetString(keys::LevelEditorFilePath); }
};

TEST_F(Editor, ALevelBuiltFromNothingIsTestPlayedSavedListedAndImportedOnAFreshDataFolder) {
    // A pointer, not a reference, because it is pointed at a new editor after each return to the
    // editor scene.
    LevelEditor* editor = &Open();
    ASSERT_GE(editor->palette().size(), 11u);  // every registered kind, the later ones too
    BuildLane(*editor);
    editor->SetLevelName("My level");
    editor->SetCreatorName("Tester");
    // Taken after both names are set. This text is the yardstick for every later stage: the return
    // from test play, the saved file, Edit in the browser and the pasted code must all reproduce
    // it.
    const std::string built = editor->session().model.Text();
    EXPECT_EQ(editor->session().model.pieceCount(), 3);
    // Camera values unlikely to arise by themselves, so finding them again after the test run
    // shows that the view was restored and not merely reset.
    LevelEditorView& view = editor->session().view;
    view.cameraPosition = {3.0f, 20.0f, -5.0f};
    view.yaw = 30.0f;

    // Test play from the Start: forward reaches the finish, and the best time comes back.
    editor->TestAtStart();
    // The scene change happens in the frames after the request; from here on the old editor
    // pointer must not be used.
    Run(2);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kCustomLevelPlay.name);
    LevelFinish* finish = Scene::Current().Find<LevelFinish>();
    LevelEditorTestRun* run = Scene::Current().Find<LevelEditorTestRun>();
    ASSERT_TRUE(finish && run);
    Input::SetVirtualAxis("Vertical", 1.0f);
    // Up to 600 frames of running forward, ended early by the finish. The assertion after the loop
    // tells an arrival from a run that used up its frames.
    for (int frame = 0; frame < 60 * 10 && !finish->playerEntered(); ++frame) Run(1);
    ASSERT_TRUE(finish->playerEntered());
    // Forward is held for two more frames after the entry, before the best time is read from the
    // session.
    Run(2);
    Input::SetVirtualAxis("Vertical", 0.0f);
    const float best = LevelEditorSession::Current().bestTestTime;
    // The lower bound rules out a time left at zero or a finish touched at the very start.
    EXPECT_GT(best, 0.5f);
    // Tab ends the test run and leads back to the editor, whose object is a new one and has to be
    // looked up again.
    Input::FeedKey(KeyCode::kTab, true);
    Run(2);
    Input::FeedKey(KeyCode::kTab, false);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    editor = Scene::Current().Find<LevelEditor>();
    ASSERT_NE(editor, nullptr);
    Run(1);
    EXPECT_EQ(editor->session().model.Text(), built);
    EXPECT_EQ(editor->session().view.cameraPosition, (Vector3{3.0f, 20.0f, -5.0f}));
    EXPECT_EQ(editor->session().view.yaw, 30.0f);
    EXPECT_EQ(editor->bestTimeText->text, "Test best " + RunHud::FormatTime(best));

    // Saved into the editor's folder, scrambled as the browser reads it.
    editor->Save();
    const std::string saved = Files::Join(EditorFolder(), "My level.clv");
    ASSERT_TRUE(Files::Exists(saved)) << editor->status();
    const level::LevelFileResult read = level::ReadLevelFile(saved);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(level::Format(read.document), built);
    std::string line;
    // The last line carries the level itself. In plain text its fields are separated by '#', so
    // the absence of that character shows that the line was scrambled.
    ASSERT_EQ(level::ReadLastLine(saved, 1 << 20, line), level::ReadResult::Read);
    EXPECT_EQ(line.find('#'), std::string::npos);

    // Listed with the custom levels, and opened from there with Edit.
    ASSERT_TRUE(engine.LoadNow(scenes::kMainMenu.name));
    Run(1);
    Entity* screen = engine.scene().FindEntity("CustomLevelsScreen", true);
    ASSERT_NE(screen, nullptr);
    // The screen is made active and given a frame before its list of files is read.
    screen->SetActive(true);
    Run(1);
    CustomLevelManager* browser = screen->Get<CustomLevelManager>();
    ASSERT_NE(browser, nullptr);
    const auto at = std::find(browser->filepaths.begin(), browser->filepaths.end(), saved);
    ASSERT_NE(at, browser->filepaths.end());
    EXPECT_GE(browser->filepaths.size(), 4u);  // the samples too
    // Emptied first, so that the match after Edit can come only from the file and not from the
    // level still held in memory.
    LevelEditorSession::Current() = LevelEditorSession{};
    browser->EditLevel(static_cast<int>(at - browser->filepaths.begin()));
    // Leaving through the browser is given a second and a half, not the two frames that suffice
    // for the editor's own scene changes.
    RunSeconds(1.5f);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    editor = Scene::Current().Find<LevelEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->session().model.Text(), built);

    // Exported as a code and pasted on a fresh data folder.
    editor->CopyCode();
    const auto code = Clipboard::GetText();
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(code->starts_with("VL1."));
    test::TempFolder fresh;
    // The order matters: the preferences are closed before the root moves, reopened inside the new
    // folder, and only then given their default paths. Otherwise EditorFolder would still name the
    // old location. The clipboard is untouched by all this and carries the code over.
    Prefs::Close();
    DataFolder::SetRoot(fresh.path());
    Prefs::Open((fs::path(fresh.path()) / "prefs.db").string());
    LevelFolders::EnsureDefaults();
    LevelEditorSession::Current() = LevelEditorSession{};
    LevelEditorSession::RequestNew();
    editor = &Open();
    // Starting from zero pieces proves that whatever appears next came from the code.
    EXPECT_EQ(editor->session().model.pieceCount(), 0);
    editor->PasteCode();
    EXPECT_EQ(editor->session().model.Text(), built) << editor->status();
    editor->Save();
    EXPECT_TRUE(Files::Exists(Files::Join(EditorFolder(), "My level.clv")));
    // rfind with position 0 matches only at the start, so this asks whether the editor's folder
    // lies under the fresh root.
    EXPECT_EQ(EditorFolder().rfind(fresh.path(), 0), 0u);
}

TEST_F(Editor, ScriptedMouseKeysAndTouchPlaceRotateUndoRedoAndDelete) {
    LevelEditor& editor = Open();
    // A reference into the session, so each check below sees the edits made by the keys and clicks
    // before it.
    const LevelEditModel& model = editor.session().model;
    editor.SelectKind(Kind(editor, "Wall"));
    const Vector2 centre{640.0f, 360.0f};  // the grid, clear of every bar
    // The pointer gets a frame at its new place before the button goes down.
    Input::FeedPointer(centre);
    Run(1);
    Click(KeyCode::kMouse0);
    ASSERT_EQ(model.pieceCount(), 1);
    Click(KeyCode::kR);
    EXPECT_EQ(model.piece(0)->rotation.y, 15.0f);
    // Shift reverses the turn: 15 goes to 0, then to 345, because angles wrap within one turn
    // instead of becoming -15.
    Chord(KeyCode::kLeftShift, KeyCode::kR);
    Chord(KeyCode::kLeftShift, KeyCode::kR);
    EXPECT_EQ(model.piece(0)->rotation.y, 345.0f);
    // Three undos walk back through the three turns, 345 to 0 to 15 to 0. The placement is a
    // fourth step and stays, so the piece can still be read; one redo then brings back the first
    // turn.
    Chord(KeyCode::kLeftControl, KeyCode::kZ);
    Chord(KeyCode::kLeftControl, KeyCode::kZ);
    Chord(KeyCode::kLeftControl, KeyCode::kZ);
    EXPECT_EQ(model.piece(0)->rotation.y, 0.0f);
    Chord(KeyCode::kLeftControl, KeyCode::kY);
    EXPECT_EQ(model.piece(0)->rotation.y, 15.0f);

    // A tap places another piece; it lands beside the first, not inside it.
    Input::FeedTouch(1, {centre.x + 200.0f, centre.y}, TouchPhase::Began);
    Run(1);
    // Lifted at the point where it came down, which makes it a tap and not a drag.
    Input::FeedTouch(1, {centre.x + 200.0f, centre.y}, TouchPhase::Ended);
    Run(2);
    ASSERT_EQ(model.pieceCount(), 2);
    EXPECT_GT(model.piece(1)->position.x, model.piece(0)->position.x);

    // Select the first with a click (placing off) and delete it.
    Click(KeyCode::kEscape);
    Input::FeedPointer(centre);
    Run(1);
    Click(KeyCode::kMouse0);
    ASSERT_EQ(editor.session().view.selected, 0);
    Click(KeyCode::kDelete);
    // The remaining wall moves down to index 0 once the first is gone.
    EXPECT_EQ(model.pieceCount(), 1);
    EXPECT_EQ(model.piece(0)->kind, "Wall");
}

TEST_F(Editor, TestPlayAtTheCursorStartsThereAndAnEmptyLevelIsNotTested) {
    LevelEditor& editor = Open();
    // With no pieces at all the request is refused with a message, and the editor scene stays
    // active.
    editor.TestAtCursor();
    Run(2);
    EXPECT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    EXPECT_NE(editor.status().find("Place a floor first"), std::string::npos);

    editor.SelectKind(Kind(editor, "Floor"));
    editor.PlaceAt({0.0f, 0.0f, 0.0f});
    // A floor alone is enough for a test at the cursor but not for one at the Start, so the same
    // level is refused here and accepted two calls later.
    editor.TestAtStart();
    EXPECT_NE(editor.status().find("Place a Start first"), std::string::npos);
    editor.session().view.cursor = {1.0f, 0.0f, 1.0f};
    editor.TestAtCursor();
    Run(3);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kCustomLevelPlay.name);
    Levelmanager* hub = Scene::Current().Find<Levelmanager>();
    ASSERT_TRUE(hub && hub->PlayerMovement);
    const Vector3 at = hub->PlayerMovement->transform().position();
    // The tolerance allows for slight movement of the player during the frames already run.
    EXPECT_NEAR(at.x, 1.0f, 0.05f);
    EXPECT_NEAR(at.z, 1.0f, 0.05f);
    // The level itself did not gain the test's start.
    EXPECT_EQ(LevelEditorSession::Current().model.pieceCount(), 1);
}

TEST_F(Editor, ABrokenFileOpensWithItsReadablePiecesAndOneMessageNamingWhatWasDropped) {
    const fs::path path = fs::path(folder) / "CustomLevels" / "Broken.clv";
    // An unscrambled comment line, then the scrambled level. Of its five pieces, Teleporter is an
    // unknown kind and the first Wall has "x" for a coordinate, so Floor, Start and the last Wall
    // remain.
    std::ofstream(path) << "comment\n"
                        << EncryptorDecryptor::EncryptDecrypt(
                               "0#Broken#me#Floor|0,-0.5,0|0,0,0|10,1,10#Teleporter|0,0,0|0,0,0|1,1,1#"
                               "Wall|x,0,0|0,0,0|1,1,1#Start|0,0,0|0,0,0|1,1,1#Wall|4,1,0|0,0,0|1,2,10");
    // The request has to precede Open, since the editor takes it up while its scene starts. The
    // log capture is also in place by then, to catch the warning from the read.
    LevelEditorSession::RequestOpen(path.string());
    LogCapture log;
    LevelEditor& editor = Open();
    EXPECT_EQ(editor.session().model.pieceCount(), 3);
    EXPECT_EQ(editor.session().model.level().name, "Broken");
    const std::string& message = editor.status();
    EXPECT_NE(message.find("unknown piece kind \"Teleporter\""), std::string::npos) << message;
    EXPECT_NE(message.find("malformed piece"), std::string::npos) << message;
    // Two pieces are dropped for different reasons, yet both are reported in a single warning.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const LogLine& l) { return l.level == LogLevel::Warn; }),
              1);
    EXPECT_FALSE(editor.session().model.canUndo());  // what was read is the start of the history

    // Saving it writes a new file in the editor's folder; the one it came from stays as it was.
    const auto before = Files::ReadAll(path.string());
    editor.Save();
    EXPECT_EQ(Files::ReadAll(path.string()), before);
    EXPECT_TRUE(Files::Exists(Files::Join(EditorFolder(), "Broken.clv")));

    // A file that cannot be read at all opens nothing and leaves the level as it was.
    const std::string text = editor.session().model.Text();
    // The session still holds the Broken level when the scene reloads, so a failed read must leave
    // it there and only set the status.
    LevelEditorSession::RequestOpen((fs::path(folder) / "missing.clv").string());
    LevelEditor& again = Open();
    EXPECT_EQ(again.session().model.Text(), text);
    EXPECT_NE(again.status().find("does not exist"), std::string::npos) << again.status();
}

TEST_F(Editor, ARefusedCodeChangesNothingAndSaysWhy) {
    LevelEditor& editor = Open();
    BuildLane(editor);
    const std::string text = editor.session().model.Text();
    // The number of undo steps is compared as well as the text: a refused paste must not leave
    // even an empty step behind.
    const std::size_t steps = editor.session().model.undoSteps();
    const std::string good = ShareCode::Encode(editor.session().model.level());
    // Three kinds of refusal built from one valid code: text without the prefix, the four
    // characters "VL1." swapped for another version, and a code cut nine characters short. Each
    // has its own message.
    const std::pair<std::string, const char*> pasted[] = {
        {"hello", ShareCode::kNotACode},
        {"VL2." + good.substr(4), ShareCode::kNewerVersion},
        {good.substr(0, good.size() - 9), ShareCode::kDamaged},
    };
    for (const auto& [code, message] : pasted) {
        Clipboard::SetText(code);
        editor.PasteCode();
        EXPECT_EQ(editor.status(), message);
        EXPECT_EQ(editor.session().model.Text(), text);
        EXPECT_EQ(editor.session().model.undoSteps(), steps);
    }
}

TEST_F(Editor, SavingNeverWritesOutsideTheFolderNorOverAnotherLevel) {
    // In the first name each dot and slash becomes an underscore, so "../../" turns into six of
    // them and no path step survives. Outer spaces are trimmed, and a name of nothing but '#'
    // counts as empty.
    const std::pair<const char*, const char*> names[] = {
        {"../../etc/passwd", "______etc_passwd.clv"}, {"", "Untitled.clv"}, {"###", "Untitled.clv"},
        {"  Spaced  ", "Spaced.clv"},                  {"a/b\\c", "a_b_c.clv"}};
    for (const auto& [name, file] : names) EXPECT_EQ(LevelEditorFile::FileNameFor(name), file) << name;

    LevelEditor& editor = Open();
    editor.SetLevelName("Twin");
    editor.Save();
    // A new level has no file of its own yet, so saving it under a taken name must pick "Twin 2"
    // instead of replacing the first.
    LevelEditorSession::RequestNew();
    LevelEditor& second = Open();
    second.SetLevelName("Twin");
    second.SelectKind(Kind(second, "Floor"));
    second.PlaceAt({});
    second.Save();
    EXPECT_TRUE(Files::Exists(Files::Join(EditorFolder(), "Twin.clv")));
    EXPECT_TRUE(Files::Exists(Files::Join(EditorFolder(), "Twin 2.clv")));
    // The first Twin was saved without pieces and the second with a floor, so an empty file here
    // proves that it was not overwritten.
    EXPECT_TRUE(level::ReadLevelFile(Files::Join(EditorFolder(), "Twin.clv")).document.pieces.empty());
    // Saving again replaces its own file.
    second.PlaceAt({5.0f, 0.0f, 0.0f});
    second.Save();
    EXPECT_EQ(level::ReadLevelFile(Files::Join(EditorFolder(), "Twin 2.clv")).document.pieces.size(), 2u);
    EXPECT_FALSE(Files::Exists(Files::Join(EditorFolder(), "Twin 3.clv")));
}

TEST_F(Editor, PiecesStackOnWhatThePointerMeetsAndOnlyBoxKindsResize) {
    LevelEditor& editor = Open();
    const LevelEditModel& model = editor.session().model;
    editor.SelectKind(Kind(editor, "Floor"));
    editor.PlaceAt({0.0f, 0.0f, 0.0f});
    editor.scaleAxis = 2;  // y
    // Each press changes the height by one unit: 1 to 3 in two presses, then back to 2. The other
    // two axes stay at 4.
    Click(KeyCode::kEquals);
    Click(KeyCode::kEquals);
    ASSERT_EQ(model.piece(0)->scale, (Vector3{4.0f, 3.0f, 4.0f}));
    Click(KeyCode::kMinus);
    EXPECT_EQ(model.piece(0)->scale.y, 2.0f);
    // Half of the height of 2 above the centre, which is the face that the next piece should rest
    // on.
    const float top = model.piece(0)->position.y + 1.0f;

    // Placing with the pointer over the floor's top puts the new piece on it.
    Camera* camera = Scene::Current().Find<Camera>();
    ASSERT_NE(camera, nullptr);
    // Projecting a point on the top face gives a pointer position that works wherever the camera
    // stands.
    const Vector3 screen = camera->WorldToScreenPoint({0.5f, top, 0.5f});
    editor.SelectKind(Kind(editor, "VaultBlock"));
    Input::FeedPointer({screen.x, screen.y});
    Run(1);
    Click(KeyCode::kMouse0);
    ASSERT_EQ(model.pieceCount(), 2);
    // The block's position equals the height of the face itself, with no half height added.
    EXPECT_NEAR(model.piece(1)->position.y, top, 1e-4f);

    // A vault block keeps the size it has in play.
    const Vector3 scale = model.piece(1)->scale;
    Click(KeyCode::kEquals);
    EXPECT_EQ(model.piece(1)->scale, scale);
    EXPECT_NE(editor.status().find("keeps the size"), std::string::npos) << editor.status();
}

TEST_F(Editor, AFileGivenToTheProgramOpensWithoutARequest) {
    const fs::path path = fs::path(folder) / "Lane.level";
    // Plain, unscrambled text with line breaks between the fields must be read as well. The path
    // arrives only through the chosen level, with no request made to the session.
    std::ofstream(path) << "0#\nLane#\nme#\nFloor|0,-0.5,0|0,0,0|4,1,4\n";
    CustomLevelManager::SetChosenLevel(path.string());
    LevelEditor& editor = Open();
    EXPECT_EQ(editor.session().model.level().name, "Lane");
    EXPECT_EQ(editor.session().model.pieceCount(), 1);
    EXPECT_EQ(editor.nameField->text, "Lane");
}

TEST_F(Editor, UnsavedWorkIsNotThrownAwayByOnePress) {
    LevelEditor& editor = Open();
    editor.SelectKind(Kind(editor, "Floor"));
    editor.PlaceAt({});
    // The first press only warns and keeps the piece.
    editor.NewLevel();
    EXPECT_EQ(editor.session().model.pieceCount(), 1);
    EXPECT_NE(editor.status().find("Unsaved changes"), std::string::npos);
    editor.Exit();  // another action asks again
    Run(2);
    EXPECT_EQ(SceneManager::ActiveName(), scenes::kLevelEditor.name);
    // Saving clears the unsaved state, so New acts at once. The empty level that it leaves has
    // nothing to lose, and Exit goes through at the first press too.
    editor.Save();
    editor.NewLevel();  // saved: at once
    EXPECT_EQ(editor.session().model.pieceCount(), 0);
    editor.Exit();
    Run(2);
    EXPECT_EQ(SceneManager::ActiveName(), scenes::kMainMenu.name);
}

// Kinds that other areas register (spawn points, pickups, building cubes) are offered, placed, kept
// by a save and built by a test run like the editor's own.
TEST_F(Editor, EveryRegisteredKindIsOfferedPlacedSavedAndPlayed) {
    LevelEditor& editor = Open();
    EXPECT_EQ(editor.palette(), level::PieceKinds::Names());
    for (const char* later : {"EnemySpawn", "AmmoBox", "MoneyBundle", "GoldPile", "Powerup", "BuildingCube",
                              "BlueBuildingCube"})
        EXPECT_LT(Kind(editor, later), static_cast<int>(editor.palette().size())) << later << " is not offered";
    editor.SelectKind(Kind(editor, "Floor"));
    editor.PlaceAt({0.0f, 0.0f, 0.0f});
    editor.scaleAxis = 0;
    // The grid of pieces below spans x from -18 to 18, so the floor must grow well past its
    // starting size to carry them.
    for (int i = 0; i < 40; ++i) editor.Grow();
    const LevelEditModel& model = editor.session().model;
    for (std::size_t i = 0; i < editor.palette().size(); ++i) {
        const std::string& kind = editor.palette()[i];
        if (kind == "Floor" || kind == "KillVolume") continue;  // a kill volume under the start ends every run
        editor.SelectKind(static_cast<int>(i));
        // Ten kinds to a row, 4 units apart, with rows 5 units apart in z. Index 13, for example,
        // lands at x -18 + 12 = -6 and z 8 + 5 = 13. A negative result would mean that nothing was
        // placed.
        const int at = editor.PlaceAt({-18.0f + 4.0f * static_cast<float>(i % 10), 0.0f, 8.0f + 5.0f * static_cast<float>(i / 10)});
        ASSERT_GE(at, 0) << kind;
        EXPECT_EQ(model.piece(at)->kind, kind);
    }
    editor.SetLevelName("Every kind");
    const std::string built = model.Text();
    editor.Save();
    const level::LevelFileResult saved = level::ReadLevelFile(Files::Join(EditorFolder(), "Every kind.clv"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(level::Format(saved.document), built);

    // Capture starts after the save, so the warnings checked below are those of the test run.
    LogCapture log;
    editor.TestAtStart();
    Run(3);
    ASSERT_EQ(SceneManager::ActiveName(), scenes::kCustomLevelPlay.name);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warn) << line.text;
    std::vector<Entity*> spawnPoints;
    Scene::Current().FindEntitiesWithTag("EnemySpawn", spawnPoints);
    // One EnemySpawn was placed, so exactly one tagged entity must exist in play.
    EXPECT_EQ(spawnPoints.size(), 1u);
}

// A gamepad has no pointer: the sticks fly and turn the view, and A places where its centre meets
// the grid.
TEST_F(Editor, AGamepadFliesTurnsAndPlacesAtTheCentreOfTheView) {
    LevelEditor& editor = Open();
    const LevelEditorView& view = editor.session().view;
    const Vector3 from = view.cameraPosition;
    Input::FeedAxis("Vertical", 1.0f, InputFeed::Gamepad);
    Run(30);
    Input::FeedAxis("Vertical", 0.0f, InputFeed::Gamepad);
    EXPECT_GT(view.cameraPosition.z, from.z + 3.0f);
    Input::FeedAxis("Mouse X", 0.5f, InputFeed::Gamepad);
    Run(20);
    // The stick is centred and a frame runs, so the view is at rest before the aim is worked out
    // from it.
    Input::FeedAxis("Mouse X", 0.0f, InputFeed::Gamepad);
    Run(1);
    EXPECT_GT(view.yaw, 10.0f);

    editor.SelectKind(Kind(editor, "VaultBlock"));
    Camera* camera = Scene::Current().Find<Camera>();
    const Ray centre = camera->ScreenPointToRay({camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f, 0.0f});
    // Solves for the distance at which the ray's height is zero. From a height of 20 with a
    // direction y of -0.5, that is 20 / 0.5 = 40 units along the ray.
    const Vector3 aim = centre.GetPoint(-centre.origin.y / centre.direction.y);
    Click(KeyCode::kSpace);  // the pad's A
    const LevelEditModel& model = editor.session().model;
    ASSERT_EQ(model.pieceCount(), 1);
    // Snapping may shift the piece away from the exact aim, hence a tolerance of one grid step.
    EXPECT_NEAR(model.piece(0)->position.x, aim.x, editor.gridStep);
    EXPECT_NEAR(model.piece(0)->position.z, aim.z, editor.gridStep);
}

// Turning without snapping, and a drag with the mouse: each one step of the history.
TEST_F(Editor, AFreeTurnAndADragAreEachOneUndoStep) {
    LevelEditor& editor = Open();
    const LevelEditModel& model = editor.session().model;
    editor.SelectKind(Kind(editor, "Wall"));
    editor.PlaceAt({0.0f, 0.0f, 0.0f});
    const std::string placed = model.Text();
    Click(KeyCode::kG);  // snapping off
    ASSERT_FALSE(editor.snapping);
    // The key is held, not clicked: without snapping the wall turns for as long as R is down, and
    // the release closes the undo step.
    Input::FeedKey(KeyCode::kR, true);
    Run(25);
    Input::FeedKey(KeyCode::kR, false);
    Run(1);
    const float turned = model.piece(0)->rotation.y;
    // 37.5 degrees over 25 frames is 1.5 a frame, so the tolerance allows for two frames more or
    // less.
    EXPECT_NEAR(turned, 37.5f, 3.0f);
    EXPECT_NE(std::fmod(turned, 15.0f), 0.0f) << "free, not in steps";
    editor.Undo();
    EXPECT_EQ(model.Text(), placed);

    Click(KeyCode::kG);  // snapping back on: the drag lands on grid points
    editor.SelectMode();
    Camera* camera = Scene::Current().Find<Camera>();
    // Copied, because the piece's own position changes during the drag and the targets are
    // measured from the start.
    const Vector3 grab = model.piece(0)->position;
    const Vector3 screen = camera->WorldToScreenPoint(grab);
    Input::FeedPointer({screen.x, screen.y});
    Run(1);
    Input::FeedKey(KeyCode::kMouse0, true);
    // Ten small moves with a frame each, 0.4 units apart and 4 in total, so that an undo step per
    // frame would show up in the check after the drag.
    for (int step = 1; step <= 10; ++step) {
        const Vector3 to = camera->WorldToScreenPoint(grab + Vector3{0.4f * static_cast<float>(step), 0.0f, 0.0f});
        Input::FeedPointer({to.x, to.y});
        Run(1);
    }
    Input::FeedKey(KeyCode::kMouse0, false);
    Run(1);
    EXPECT_NEAR(model.piece(0)->position.x - grab.x, 4.0f, 0.51f);
    // Doubling turns multiples of 0.5 into whole numbers: 3.5 gives 7 and passes, while 3.7 gives
    // 7.4 and fails.
    EXPECT_EQ(std::fmod(model.piece(0)->position.x * 2.0f, 1.0f), 0.0f) << "on the grid";
    editor.Undo();
    EXPECT_EQ(model.Text(), placed) << "the whole drag is one step";
}

// The editor opens every level the browser lists, with every piece it has.
TEST_F(Editor, EveryListedLevelOpensWhole) {
    const std::vector<std::string> listed = Files::List(Prefs::GetString(keys::CustomLevelFilePath), "*.clv", true);
    // Guards the loop, which would pass without checking anything if the list were empty.
    ASSERT_GE(listed.size(), 3u);
    for (const std::string& path : listed) {
        LevelEditorSession::RequestOpen(path);
        LevelEditor& editor = Open();
        // The expected text comes from a separate read of the same file. Pieces dropped by the
        // reader would be absent on both sides, so the check that the status lacks "without" is
        // what covers them.
        EXPECT_EQ(editor.session().model.Text(), level::Format(level::ReadLevelFile(path).document)) << path;
        EXPECT_EQ(editor.status().rfind("Opened ", 0), 0u) << editor.status();
        EXPECT_EQ(editor.status().find("without"), std::string::npos) << editor.status();
    }
}

}  // namespace
}  // namespace vl::testing
