/*
 * Runs the menu, the level browser, the settings and options screens and the play scenes in a real
 * engine, and checks what a player would see or what ends up stored. A test loads a scene, finds
 * its entities by name, acts on them by direct calls or by a scripted input source, steps frames
 * and then reads positions, colours, preferences or the active scene. The pointer tests install
 * UiInput before they open the menu. Script frames count from the creation of the source, so the
 * numbers passed to Run and the frames in the script have to be changed together. Preferences,
 * level files, the chosen level and the pending message are shared with the game code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flow/SettingsFixture.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "content/MainMenuScene.h"
#include "content/RangeScene.h"
#include "content/SampleLevels.h"
#include "content/SettingsScreens.h"
#include "flow/CustomLevel.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/ErrorScript.h"
#include "flow/HudLayout.h"
#include "flow/HudOverlapWarning.h"
#include "flow/LevelListScroller.h"
#include "flow/Levelmanager.h"
#include "flow/MenuNavigator.h"
#include "flow/Settings.h"
#include "flow/StoredKeys.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTree.h"

namespace vl::testing {
namespace {

// Registers the content once per test and offers the two steps that most tests here begin with:
// opening the menu and fetching an entity by name.
class Screens : public SettingsTest {
protected:
    Screens() { content::RegisterAll(engine); }
    // The chosen level and the pending message are static and outlive the engine, so a test that
    // leaves one set would change how the next test's menu or level starts.
    ~Screens() override {
        CustomLevelManager::SetChosenLevel("");
        (void)CustomLevelManager::TakePendingMessage();
    }

    // Loads the menu and gives it two frames, after which the level folders and default
    // preferences are there for a test to use. A failed ASSERT in here ends this method, not the
    // test that called it.
    void OpenMenu() {
        ASSERT_TRUE(engine.LoadNow(content::kMainMenuSceneIndex));
        Run(2);
    }
    static Entity& Screen(const char* name) {
        // The true lets the search find inactive entities too; the tests fetch a screen this way
        // while it is still hidden and then switch it on.
        Entity* e = Scene::Current().FindEntity(name, true);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
};

TEST_F(Screens, FirstMenuStartCreatesTheLevelFoldersSamplesLayoutsAndSensitivity) {
    OpenMenu();
    const std::string custom = Prefs::GetString(keys::CustomLevelFilePath);
    EXPECT_EQ(custom, (folder / "CustomLevels").string());
    for (const char* name : {"Sprint", "Course", "Yard"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(custom) / (std::string(name) + ".clv"))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(Prefs::GetString(keys::LevelEditorFilePath)));
    // On a first start the player's layout is the factory layout, character for character.
    const std::string layout = Prefs::GetString(keys::HUDLayout);
    EXPECT_EQ(layout, Prefs::GetString(keys::DefaultHUD));
    // The 99 leaves room for more placements than there are controls, so a surplus one in the
    // stored string would show up in the count.
    EXPECT_EQ(hud::Parse(layout, 99).size(), std::size(content::kControlNames));
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensY), 3.0f);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentVersion), content::kSettingsVersion);
}

TEST_F(Screens, TheBrowserListsTheSamplesAndChoosingOnePlaysIt) {
    OpenMenu();
    Entity& browser = Screen("CustomLevelsScreen");
    browser.SetActive(true);
    Run(1);
    std::vector<CustomLevel*> entries;
    // Inactive entries are included, which matters because the third one is hidden until the list
    // is scrolled.
    browser.GetAllInChildren<CustomLevel>(entries, true);
    ASSERT_EQ(entries.size(), 3u);
    // Only the entries inside the visible area are shown; scrolling brings the last one in.
    auto* scroller = browser.GetInChildren<LevelListScroller>(true);
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(entries[2]->entity().activeSelf());
    scroller->ScrollDown();
    Run(1);
    EXPECT_TRUE(entries[2]->entity().activeSelf());
    EXPECT_FALSE(entries[0]->entity().activeSelf());

    // Clicks the button directly, so this test needs neither a pointer nor UiInput.
    entries[2]->entity().Get<Button>()->Click();
    // An entry's levelindex is its place in the manager's filepaths. The path is copied before any
    // frame runs, because the browser belongs to the menu scene that is about to be replaced.
    const std::string chosen = browser.Get<CustomLevelManager>()->filepaths[static_cast<std::size_t>(entries[2]->levelindex)];
    EXPECT_EQ(CustomLevelManager::ChosenLevel(), chosen);
    // The change of scene takes a number of frames. The loop stops as soon as the level scene is
    // active and gives up after 120 frames, so a load that never ends fails the next check and
    // doesn't hang.
    for (int i = 0; i < 120 && SceneManager::ActiveIndex() != content::kLevelSceneIndex; ++i) Run(1);
    EXPECT_EQ(SceneManager::ActiveIndex(), content::kLevelSceneIndex);
    EXPECT_NE(Scene::Current().Find<Levelmanager>(), nullptr);
}

TEST_F(Screens, TheLevelListScrollsWithWheelKeysAndDragAndItsThumbShowsWhere) {
    UiInput::Install(engine);  // lays the canvases out and routes the pointer, as the window does
    OpenMenu();
    // The files are written after OpenMenu, which creates the folder, and before the browser is
    // switched on, so that its list includes them: three samples and six extras make the nine
    // entries expected below. Each stream is a temporary that closes at the end of its statement,
    // so the files are complete by then.
    for (int i = 0; i < 6; ++i)
        std::ofstream(folder / "CustomLevels" / ("extra" + std::to_string(i) + ".clv"))
            << EncryptorDecryptor::EncryptDecrypt("0#Extra " + std::to_string(i) + "#me#");
    Entity& browser = Screen("CustomLevelsScreen");
    browser.SetActive(true);
    Run(1);
    auto* scroller = browser.GetInChildren<LevelListScroller>(true);
    ASSERT_NE(scroller, nullptr);
    std::vector<CustomLevel*> entries;
    browser.GetAllInChildren<CustomLevel>(entries, true);
    ASSERT_EQ(entries.size(), 9u);
    // The last entry's bottom edge reaches the view's bottom edge, no further.
    const float max = scroller->MaxOffset();
    // Entries hang downwards from the top, so their y is negative. An entry is 130 units high and
    // the view 620: if the last entry were at -2000, its bottom edge would be at 2130 and the
    // furthest offset 2130 - 620 = 1510.
    EXPECT_FLOAT_EQ(max, -entries.back()->entity().Get<RectTransform>()->anchoredPosition.y + 130.0f - 620.0f);
    RectTransform& thumb = *scroller->indicator;
    // The thumb's parent is the track it slides in; its height bounds both the thumb's size and
    // its travel.
    const float track = thumb.entity().transform().parent()->entity().Get<RectTransform>()->sizeDelta.y;
    EXPECT_TRUE(thumb.entity().activeInHierarchy());
    EXPECT_EQ(thumb.anchoredPosition.y, 0.0f);
    EXPECT_LT(thumb.sizeDelta.y, track * 0.5f);  // a third of the list shows

    // Drag an entry upwards by 100 pixels: the list follows the pointer.
    const Rect view = scroller->entity().Get<RectTransform>()->screenRect();
    // Canvas units per screen pixel, needed because the pointer moves in pixels and the offset
    // counts canvas units. A view 620 units high that covers 310 pixels gives 2, so the drag by
    // 100 pixels would move the list 200 units.
    const float perPixel = scroller->entity().Get<RectTransform>()->rect().height / view.height;
    const Vector2 c = view.center() + Vector2{0.0f, 40.0f};  // on an entry, not in a gap between two
    const auto point = [](Vector2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    const std::string from = point(c);
    // Screen y grows upwards, so adding 100 moves the pointer up, and the offset grows with it.
    const std::string to = point({c.x, c.y + 100.0f});
    const std::string text = R"({"events": [
        {"frame": 0, "wheel": -2},
        {"frame": 2, "key": 281, "down": true}, {"frame": 3, "key": 281, "down": false},
        {"frame": 5, "key": 273, "down": true}, {"frame": 6, "key": 273, "down": false},
        {"frame": 8, "pointer": )" + from + R"(, "down": true},
        {"frame": 9, "pointer": )" + to + R"(},
        {"frame": 10, "pointer": )" + to + R"(, "down": false},
        {"frame": 11, "wheel": -50},
        {"frame": 12, "wheel": 50}
    ]})";
    auto parsed = InputScript::Parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The source is not mentioned again: creating it is what puts the script in charge of the
    // input, and the next Run plays frame 0.
    ScriptedInputSource source(std::move(parsed.script));
    // The number of frames to run, and the absolute offset the list must have after them; each
    // step builds on the one before.
    struct Step {
        int frames;
        float offset;
    };
    // Two notches of 300 units give 600, a page of 620 brings it to 1220, and the up arrow takes
    // 300 off, leaving 920. The steps end after frames 0, 3, 6, 10, 11 and 12, each just past its
    // own events in the script, so a changed count shifts the steps that follow.
    const Step steps[] = {{1, 600.0f},                      // two notches down
                          {3, 1220.0f},                     // a page down
                          {3, 920.0f},                      // up arrow
                          {4, 920.0f + 100.0f * perPixel},  // dragged and let go
                          {1, max},                         // far down stops at the end
                          {1, 0.0f}};                       // far up stops at the top
    for (const Step& s : steps) {
        Run(s.frames);
        EXPECT_NEAR(scroller->Offset(), s.offset, 0.5f);
        EXPECT_EQ(CustomLevelManager::ChosenLevel(), "");  // a drag clicks no entry
        // Picks out the step whose expected offset is max itself. The thumb must then touch the
        // bottom of its track: with a track of 600 and a thumb of 200 it sits at -400.
        if (s.offset == max) {
            EXPECT_NEAR(thumb.anchoredPosition.y, -(track - thumb.sizeDelta.y), 0.5f);
            EXPECT_TRUE(entries.back()->entity().activeSelf());
            EXPECT_FALSE(entries.front()->entity().activeSelf());
        }
    }
    // The last step has brought the list back to the top, so the thumb and the shown entries must
    // be as they were at the start.
    EXPECT_EQ(thumb.anchoredPosition.y, 0.0f);
    EXPECT_TRUE(entries.front()->entity().activeSelf());
    EXPECT_FALSE(entries.back()->entity().activeSelf());
}

// The list is at its top, so pulling it down moves nothing and the entry stays under the pointer: only
// the drag itself tells this release from a tap.
TEST_F(Screens, ADragEndingOnAnEntryStartsNoLevelWhereATapOnItDoes) {
    UiInput::Install(engine);
    OpenMenu();
    Entity& browser = Screen("CustomLevelsScreen");
    browser.SetActive(true);
    Run(1);
    std::vector<CustomLevel*> entries;
    browser.GetAllInChildren<CustomLevel>(entries, true);
    ASSERT_FALSE(entries.empty());
    const RectTransform& entry = *entries[0]->entity().Get<RectTransform>();
    const Rect r = entry.screenRect();
    // Canvas units per screen pixel, as measured on the entry itself.
    const float perPixel = entry.rect().height / r.height;
    const Vector2 from = r.center();
    // Screen y grows upwards, so this is a pull downwards. At 2 units per pixel, 40 units are 20
    // pixels. The distance has to stay below half the entry's height, or the release would land
    // outside the entry and the test would no longer tell a drag from a tap.
    const Vector2 to = from - Vector2{0.0f, 40.0f / perPixel};  // 40 canvas units, well past a tap's slop
    const auto point = [](Vector2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    // Frames 0 to 2 press, move and release; frames 4 and 5 tap the same entry without moving.
    auto parsed = InputScript::Parse(R"({"events": [
        {"frame": 0, "pointer": )" + point(from) + R"(, "down": true},
        {"frame": 1, "pointer": )" + point(to) + R"(},
        {"frame": 2, "pointer": )" + point(to) + R"(, "down": false},
        {"frame": 4, "pointer": )" + point(from) + R"(, "down": true},
        {"frame": 5, "pointer": )" + point(from) + R"(, "down": false}
    ]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptedInputSource source(std::move(parsed.script));
    // Plays frames 0 and 1, the press and the move, and stops ahead of the release in frame 2, so
    // that the next check sees the entry as the release will find it.
    Run(2);
    ASSERT_TRUE(entry.entity().activeInHierarchy() && entry.ContainsScreenPoint(to))
        << "the release must land on the pressed entry";
    // Plays the release and one idle frame; a click caused by the drag would have set the chosen
    // level by now.
    Run(2);
    EXPECT_EQ(CustomLevelManager::ChosenLevel(), "");
    // Plays the tap. This half shows that the entry does react to the pointer, without which the
    // empty result above would prove nothing.
    Run(2);
    EXPECT_EQ(CustomLevelManager::ChosenLevel(),
              browser.Get<CustomLevelManager>()->filepaths[static_cast<std::size_t>(entries[0]->levelindex)]);
}

// Moving one control onto another by the settings screen's own means (tap it, push the stick) warns
// and tints both; moving it back clears both.
TEST_F(Screens, TheLayoutEditorWarnsWhileTwoControlsOverlap) {
    UiInput::Install(engine);
    OpenMenu();
    Entity& screen = Screen("SettingsScreen");
    screen.SetActive(true);
    Run(2);
    auto* warning = screen.Get<HudOverlapWarning>();
    ASSERT_NE(warning, nullptr);
    Entity& line = Screen("OverlapWarning");
    Entity& slide = Screen("Menu/SettingsScreen/Preview/Slide");
    Entity& jump = Screen("Menu/SettingsScreen/Preview/Jump");
    // Taken before anything moves, so that the end of the test can ask for exactly this colour
    // back.
    const Color normal = slide.Get<Graphic>()->color;
    EXPECT_FALSE(line.activeSelf()) << "the factory layout has no overlap";
    // The tap that selects the control goes to its centre on the screen, which exists once the
    // screen is active and has been laid out.
    const Vector2 at = slide.Get<RectTransform>()->screenRect().center();
    const std::string p = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
    // The tap selects Slide. The stick then pushes right from frame 2 to 32 and left from frame 40
    // to 70, 30 frames each way, so the control ends up where it began.
    auto parsed = InputScript::Parse(R"({"events": [
        {"frame": 0, "pointer": )" + p + R"(, "down": true}, {"frame": 1, "pointer": )" + p + R"(, "down": false},
        {"frame": 2, "axis": "Horizontal", "value": 1}, {"frame": 32, "axis": "Horizontal", "value": 0},
        {"frame": 40, "axis": "Horizontal", "value": -1}, {"frame": 70, "axis": "Horizontal", "value": 0}
    ]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptedInputSource source(std::move(parsed.script));
    // Plays frames 0 to 35: the push to the right is over, the one back has not begun.
    Run(36);
    EXPECT_TRUE(line.activeSelf());
    // Slide is the one that was moved, yet Jump is named first.
    EXPECT_EQ(line.Get<Text>()->text, "Jump and Slide overlap");
    EXPECT_EQ(slide.Get<Graphic>()->color, warning->overlapColor);
    EXPECT_EQ(jump.Get<Graphic>()->color, warning->overlapColor);
    // Plays frames 36 to 75, past the end of the push back at frame 70.
    Run(40);
    EXPECT_FALSE(line.activeSelf());
    EXPECT_EQ(slide.Get<Graphic>()->color, normal);
    EXPECT_EQ(jump.Get<Graphic>()->color, normal);
}

// While a control is selected, the stick and the arrows move it and leave the menu highlight alone, so
// no Return can land on Save or Reset; Return puts the control down and hands the stick back to the menu.
TEST_F(Screens, TheLayoutEditorsStickMovesTheSelectedControlNotTheMenuHighlight) {
    UiInput::Install(engine);
    OpenMenu();
    Entity& screen = Screen("SettingsScreen");
    screen.SetActive(true);
    Run(2);
    auto* settings = screen.Get<Settings>();
    auto* navigator = Scene::Current().FindComponent<MenuNavigator>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(navigator, nullptr);
    RectTransform& jump = *Screen("Menu/SettingsScreen/Preview/Jump").Get<RectTransform>();
    // Kept to show later that no button was pressed: Jump has been moved by then, so saving the
    // layout would change this string.
    const std::string stored = Prefs::GetString(keys::HUDLayout);
    const Vector2 at = jump.screenRect().center();
    const std::string p = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
    // Builds one key event with a comma after it, so another event has to follow it in the list;
    // the stick event for frame 26 does that for the last key.
    const auto key = [](int frame, int code, bool down) {
        return R"({"frame": )" + std::to_string(frame) + R"(, "key": )" + std::to_string(code) +
               R"(, "down": )" + (down ? "true" : "false") + "},";
    };
    // Frames 0 and 1 tap Jump, 3 to 8 push the stick left, 9 to 14 push it up, 15 to 18 press the
    // up and left arrows, 22 and 23 press Return, and 26 to 28 push the stick down with nothing
    // selected.
    auto parsed = InputScript::Parse(R"({"events": [
        {"frame": 0, "pointer": )" + p + R"(, "down": true}, {"frame": 1, "pointer": )" + p + R"(, "down": false},
        {"frame": 3, "axis": "Horizontal", "value": -1}, {"frame": 8, "axis": "Horizontal", "value": 0},
        {"frame": 9, "axis": "Vertical", "value": 1}, {"frame": 14, "axis": "Vertical", "value": 0},)" +
                                     key(15, KeyCode::kUpArrow, true) + key(16, KeyCode::kUpArrow, false) +
                                     key(17, KeyCode::kLeftArrow, true) + key(18, KeyCode::kLeftArrow, false) +
                                     key(22, KeyCode::kReturn, true) + key(23, KeyCode::kReturn, false) + R"(
        {"frame": 26, "axis": "Vertical", "value": -1}, {"frame": 28, "axis": "Vertical", "value": 0}
    ]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptedInputSource source(std::move(parsed.script));
    // Plays frames 0 to 2, the tap alone, so the start position is read before the stick's first
    // push in frame 3.
    Run(3);
    ASSERT_EQ(settings->currentObject.Get(), &jump);
    const Vector2 start = jump.anchoredPosition;
    // Plays frames 3 to 20: both pushes and both arrows, but not yet Return.
    Run(18);
    EXPECT_LT(jump.anchoredPosition.x, start.x - 20.0f);
    EXPECT_GT(jump.anchoredPosition.y, start.y + 20.0f);
    EXPECT_EQ(navigator->selected(), nullptr) << "the stick and arrows moved the menu highlight as well";

    // Plays frames 21 to 24, in which Return goes down and up again.
    Run(4);
    EXPECT_EQ(settings->currentObject.Get(), nullptr) << "Return puts the control down";
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), stored) << "Return pressed a button";

    const Vector2 placed = jump.anchoredPosition;
    // Plays frames 25 to 30 with the stick pushed down. The push now has to reach the menu
    // highlight and leave Jump exactly where it was put down.
    Run(6);
    EXPECT_NE(navigator->selected(), nullptr) << "with no control selected the stick moves the highlight";
    EXPECT_EQ(jump.anchoredPosition, placed);
}

// The song's title runs along the top edge; no screen's text may reach into it, whatever the window.
TEST_F(Screens, TheSongTitleCoversNoScreensTextAtAnyWindowSize) {
    OpenMenu();
    Scene& scene = Scene::Current();
    const RectTransform* song = Screen("SongManager").transform().Find("SongTitle")->entity().Get<RectTransform>();
    ASSERT_NE(song, nullptr);
    std::vector<Entity*> screens;
    // Screens are gathered by the ending of their names, so a new one under Menu is covered as
    // soon as its name ends in "Screen". The inventory's does not and is added by hand.
    for (Transform* child : Screen("Menu").transform().children())
        if (child->entity().name().ends_with("Screen")) screens.push_back(&child->entity());
    screens.push_back(&Screen("InventoryUI"));
    // Without this check a renamed set of screens would leave the loops below with next to nothing
    // to look at, and the test would still pass.
    ASSERT_GT(screens.size(), 8u);
    for (const auto& [w, h] : {std::pair{1280, 720}, {2340, 1080}, {2400, 1080}, {1024, 768}, {1080, 2340}}) {
        Application::SetScreenSize(w, h);
        for (Entity* shown : screens) {
            // Exactly one of the screens is on at a time, so the texts gathered below, active ones
            // only, are those a player would see on it.
            for (Entity* s : screens) s->SetActive(s == shown);
            // No frame runs between the changes, so the layout has to be computed by hand before
            // the rectangles fit the new window size and the screen shown.
            LayoutScene(scene);
            std::vector<Text*> texts;
            shown->GetAllInChildren<Text>(texts, false);
            for (const Text* t : texts) {
                if (t->text.empty()) continue;
                // Rectangles that merely touch are allowed: spans of 0 to 100 and 100 to 200 meet
                // in a width of 0. A real overlap needs both a width and a height above 0.
                const Rect overlap = Rect::Intersect(song->screenRect(), t->rectTransform()->screenRect());
                EXPECT_TRUE(overlap.width <= 0.0f || overlap.height <= 0.0f)
                    << w << "x" << h << ": '" << t->text << "' on " << shown->name() << " meets the song title";
            }
        }
    }
    // The screen size is static, so it is put back for the tests that run after this one.
    Application::SetScreenSize(1280, 720);
}

TEST_F(Screens, ALevelWithNothingPlayableReturnsToTheBrowserWithAMessageBox) {
    OpenMenu();  // folders and prefs as a real run has them
    const auto path = folder / "CustomLevels" / "empty.clv";
    // The level holds a Start piece and nothing else, which is the case the message is for.
    std::ofstream(path) << EncryptorDecryptor::EncryptDecrypt("0#Nothing#me#Start|0,0,0|0,0,0|1,1,1");
    // Sets the choice directly, as a click in the browser would have done, and then loads the
    // level scene.
    CustomLevelManager::SetChosenLevel(path.string());
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(3);
    // Three frames are enough for the level scene to give up and for the menu to be active again.
    ASSERT_EQ(SceneManager::ActiveIndex(), content::kMainMenuSceneIndex);
    EXPECT_TRUE(Screen("CustomLevelsScreen").activeInHierarchy());
    EXPECT_FALSE(Screen("MainScreen").activeInHierarchy());
    ErrorScript* box = Scene::Current().Find<ErrorScript>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->ErrorText);
    EXPECT_EQ(box->ErrorText->text, content::kNothingToPlay);
    // The menu has taken the message by showing it. Were it still pending, the next menu start
    // would open the browser and the box again.
    EXPECT_FALSE(CustomLevelManager::HasPendingMessage());
    // The next menu start is an ordinary one.
    ASSERT_TRUE(engine.LoadNow(content::kMainMenuSceneIndex));
    Run(1);
    EXPECT_TRUE(Screen("MainScreen").activeInHierarchy());
    EXPECT_FALSE(Screen("CustomLevelsScreen").activeInHierarchy());
}

TEST_F(Screens, PlaySceneControlsRestWhereTheStoredLayoutPutsThem) {
    OpenMenu();
    // Jump (fourth control) moved and grown; the rest as the factory layout has them.
    std::vector<hud::Placement> placements = hud::Parse(Prefs::GetString(keys::DefaultHUD), 7);
    // Stops the test before the index below could reach past the end of a shorter list.
    ASSERT_EQ(placements.size(), 7u);
    // A placement is a position followed by a scale; the checks at the end look for both on the
    // Jump control.
    placements[3] = {{-600.0f, 300.0f}, 1.5f};
    std::string layout;
    for (const hud::Placement& p : placements) hud::AppendPlacement(layout, p);
    // Layout and transparency are set before the level scene is loaded, so that its controls come
    // up with them.
    Prefs::SetString(keys::HUDLayout, layout);
    SaveGame::Instance().Transparency = 0.25f;

    CustomLevelManager::SetChosenLevel((folder / "CustomLevels" / "Sprint.clv").string());
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(3);
    // Three entities share the work: the target under Layout takes the stored position, the marker
    // rests on the target, and the control carries the stored scale and transparency.
    Entity* target = Scene::Current().FindEntity("TouchControls/Layout/Jump", true);
    Entity* marker = Scene::Current().FindEntity("TouchControls/Controls/JumpMarker", true);
    Entity* control = Scene::Current().FindEntity("TouchControls/Controls/JumpControl", true);
    ASSERT_TRUE(target && marker && control);
    EXPECT_EQ(target->Get<RectTransform>()->anchoredPosition, Vector2(-600.0f, 300.0f));
    const Vector3 at = target->transform().position();
    // Marker and target have different parents, so their anchored positions can't be compared;
    // their world positions can.
    EXPECT_NEAR(marker->transform().position().x, at.x, 0.01f);
    EXPECT_NEAR(marker->transform().position().y, at.y, 0.01f);
    auto* button = control->Get<OnScreenButton>();
    EXPECT_FLOAT_EQ(button->layoutScale(), 1.5f);
    EXPECT_FLOAT_EQ(button->color.a, 0.25f);  // the hub found the controls for the stored transparency
}

// The pause menu dims the whole play screen: nothing of play (the crosshair, the clock, a power-up's
// badge, the controls) draws over it; only the loader's fade, the song's title and the shop may.
TEST_F(Screens, NothingOfPlayDrawsOverThePauseMenu) {
    ASSERT_TRUE(engine.LoadNow(content::kRangeSceneIndex));
    Run(3);
    Scene& scene = Scene::Current();
    Levelmanager* hub = scene.FindComponent<Levelmanager>();
    ASSERT_NE(hub, nullptr);
    hub->PauseButton();
    Run(2);
    const Transform& menu = Screen("HUD/PauseMenu").transform();
    std::vector<Component*> order;
    // The list runs in drawing order, so whatever comes after the pause menu's own graphic is
    // drawn over it.
    CollectDrawOrder(scene, order);
    const auto at = std::find_if(order.begin(), order.end(), [&](const Component* c) { return &c->transform() == &menu; });
    ASSERT_NE(at, order.end());
    for (auto it = at + 1; it != order.end(); ++it) {
        Transform* t = &(*it)->transform();
        // The menu's own children are drawn after it as well and belong on top of it, so they are
        // passed over. The rest is judged by the name of its topmost parent.
        if (t->IsChildOf(menu)) continue;
        const std::string& root = t->root().entity().name();
        EXPECT_TRUE(root == "Loader" || root == "Fader" || root == "SongManager" || root == "Shop")
            << t->entity().name() << " under " << root << " draws over the pause menu";
    }
}

// Changes one slider and one button and presses no save button, so what is read back at the end
// can only have been stored by the widgets themselves.
TEST_F(Screens, OptionsWidgetsSaveAtOnce) {
    OpenMenu();
    Entity& screen = Screen("OptionsScreen");
    screen.SetActive(true);
    Run(1);
    auto* slider = screen.GetInChildren<Slider>(true);
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.4f);
    Scene::Current().FindEntity("Menu/OptionsScreen/Low", true)->Get<Button>()->Click();
    // Drops the record held in memory, so that Load has to read the stored one. Without this the
    // checks would see the values just set, stored or not.
    SaveGame::Forget();
    const SaveGame& record = SaveGame::Load();
    EXPECT_FLOAT_EQ(record.Transparency, 0.4f);
    EXPECT_EQ(record.ResolutionSetting, "Low");
}

}  // namespace
}  // namespace vl::testing
