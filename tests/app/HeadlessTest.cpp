/*
 * Exercises headless runs inside the test process, in two ways. Most tests hand a command line to
 * RunApp and judge the exit status, the trace on the output stream and the reason on the error
 * stream. The two menu tests start a HeadlessRun and step it frame by frame instead, because a
 * click can be scripted only once the button's place on the screen is known. Those two also go
 * through process-wide state (the data folder root, the prefs store, the input source), so they
 * set it before Start and let go of the input and the store at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Headless.h"
#include "flow/Levelmanager.h"
#include "flow/PlayerSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

// What one command line left behind. The status starts at -1, which is neither the 0 of a good run
// nor the 2 of a refused one.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Calls RunApp directly with string streams in place of the console, so trace and error text
// arrive separately and no child process is needed.
RunResult RunVaultline(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    RunResult r;
    r.status = RunApp(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Parses each line as a JSON document of its own; a malformed line throws and so fails the test.
// The ordered JSON type keeps keys as they were written, where the plain one would sort them and
// hide a wrong column order. Empty text gives no lines.
std::vector<nlohmann::ordered_json> Lines(const std::string& text) {
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST(HeadlessRun, TracesTheDemoSceneOneLinePerFrameInTheOrderGiven) {
    const RunResult r = RunVaultline({"--headless", "--scene", "Demo", "--frames", "90", "--trace", "Spinner/Spinner.angle",
                             "Beacon/Lamp.active", "Beacon/Blinker.toggles", "Shuttle/Shuttle.turns",
                             "Shuttle/Transform.position"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 90u);

    // The frame number leads, then the traced members in command-line order, whatever their entity
    // or type.
    const std::vector<std::string> order = {"frame", "Spinner/Spinner.angle", "Beacon/Lamp.active",
                                            "Beacon/Blinker.toggles", "Shuttle/Shuttle.turns",
                                            "Shuttle/Transform.position"};
    int flips = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        std::vector<std::string> keys;
        for (const auto& item : line.items()) keys.push_back(item.key());
        ASSERT_EQ(keys, order);
        EXPECT_EQ(line["frame"], static_cast<int>(i));
        // 90 degrees a second at 60 frames a second, counted after each frame.
        EXPECT_NEAR(line["Spinner/Spinner.angle"].get<float>(), 1.5f * static_cast<float>(i + 1), 1e-3f);
        // The routine's own count and the lamp it switches agree on every frame.
        EXPECT_EQ(line["Beacon/Lamp.active"].get<bool>(), line["Beacon/Blinker.toggles"].get<int>() % 2 == 0);
        // The first line has no predecessor, so a change counts only from the second line on;
        // without the test for i > 0 the unsigned index would wrap.
        if (i > 0 && line["Beacon/Lamp.active"] != lines[i - 1]["Beacon/Lamp.active"]) ++flips;
    }
    // Half a second is 30 frames, so the changes fall near frames 30 and 60, and the 90 lines end
    // before a third.
    EXPECT_EQ(flips, 2);  // every half second over a second and a half
    EXPECT_EQ(lines.back()["Shuttle/Shuttle.turns"], 1);
    // Out at 2 m/s for a second, then back for half a second.
    EXPECT_NEAR(lines[58]["Shuttle/Transform.position"][0].get<float>(), 0.0f, 0.05f);
    // Half a second at 2 m/s is 1 m back from the turn near 0. One frame moves it about 0.033 m,
    // so the tolerance of 0.1 absorbs about three frames of turning late or early, and the 0.05
    // above about one.
    EXPECT_NEAR(lines.back()["Shuttle/Transform.position"][0].get<float>(), -1.0f, 0.1f);
}

TEST(HeadlessRun, SameSeedAndInputGiveTheSameTraceAndAnotherSeedDoesNot) {
    const test::TempFolder dir;
    const std::string input =
        dir.Write("in.json", R"({"events": [{"frame": 2, "axis": "Horizontal", "value": 1}]})");
    // Only the seed varies between runs; scene, frame count, input script and traced members are
    // shared. The scene is given by build index, 99 being Demo.
    auto run = [&](const char* seed) {
        return RunVaultline({"--headless", "--scene", "99", "--frames", "60", "--seed", seed, "--input", input, "--trace",
                    "Wanderer/Transform.position", "Wanderer/Wanderer.target", "Spinner/Transform.rotation"});
    };
    const RunResult a = run("7");
    const RunResult b = run("7");
    const RunResult c = run("8");
    ASSERT_EQ(a.status, 0) << a.err;
    // Two empty traces would also be equal, so the comparison below means something only if there
    // is output.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    // Guards against a seed that is accepted but never reaches the wanderer, which would still
    // pass the equality check.
    EXPECT_NE(a.out, c.out);
}

TEST(HeadlessRun, EveryStoredFrameCapGivesTheSameTrace) {
    const std::string demo = std::string(std::getenv("VL_SOURCE_DIR")) + "/src/content/course/movement-demo.json";
    std::string reference;
    // Covers the default, a cap below and one above 60, and 0, the one case stored with vsync off.
    // The trace must depend on the simulated frames alone, not on how fast they would be shown.
    for (const int cap : {PlayerSettings::kDefaultFrameCap, 30, 120, 0}) {
        const test::TempFolder dir;
        // The settings go into a prefs.db in the same folder that --data-dir names below, and the
        // store is closed before the run starts. Each cap gets a fresh folder, so no setting
        // carries over.
        Prefs::Open(dir.path() + "/prefs.db");
        PlayerSettings::StoreFrameCap(cap);
        PlayerSettings::StoreVsync(cap != 0);
        Prefs::Close();
        const RunResult r = RunVaultline({"--headless", "--scene", "Course", "--frames", "240", "--data-dir", dir.path(),
                                          "--input", demo, "--trace", "Player/Transform.position",
                                          "Player/RigidbodyFirstPersonController.IsWallrunning"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(Lines(r.out).size(), 240u);
        // The first cap supplies the reference, so its own comparison is trivial and the other
        // three are measured against it.
        if (reference.empty()) reference = r.out;
        EXPECT_EQ(r.out, reference) << "cap " << cap;
    }
}

TEST(HeadlessRun, ReplaysTheInputScriptOnTheFramesItNames) {
    const test::TempFolder dir;
    // The events are listed out of frame order on purpose: frame 10 comes first, yet must act
    // last.
    const std::string input = dir.Write("in.json", R"({"events": [
        {"frame": 10, "axis": "Horizontal", "value": 0},
        {"frame": 5, "key": 32, "down": true},
        {"frame": 3, "axis": "Horizontal", "value": 1},
        {"frame": 7, "key": 32, "down": false},
        {"frame": 8, "button": "Jump", "down": true},
        {"frame": 9, "button": "Jump", "down": false}
    ]})");
    const RunResult r = RunVaultline({"--headless", "--scene", "Demo", "--frames", "12", "--input", input, "--trace",
                                      "Rover/Rover.steer", "Rover/Rover.jumping", "Rover/Rover.jumps"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& line = lines[static_cast<size_t>(i)];
        // An axis keeps its value until another event changes it, so 1 set on frame 3 holds
        // through frame 9 and is gone on frame 10.
        EXPECT_EQ(line["Rover/Rover.steer"].get<float>(), i >= 3 && i < 10 ? 1.0f : 0.0f);
        // Key 32 is down from frame 5 and released on 7, so it counts on 5 and 6; the Jump button,
        // pressed on 8 and released on 9, counts on 8 alone. An event takes effect on the very
        // frame it names.
        EXPECT_EQ(line["Rover/Rover.jumping"].get<bool>(), i == 5 || i == 6 || i == 8);
        // Counts presses, not held frames: 0 before frame 5, 1 from 5 to 7, and 2 from frame 8.
        EXPECT_EQ(line["Rover/Rover.jumps"].get<int>(), i < 5 ? 0 : (i < 8 ? 1 : 2));
    }
}

// A press and release at the centre of the shown button of that name, starting `frame` frames on.
std::string ClickOn(Scene& scene, const std::string& name, int frame) {
    std::vector<Button*> buttons;
    scene.FindComponents<Button>(buttons);
    for (const Button* b : buttons) {
        // Several screens may hold a button of the same name, so hidden ones are passed over and
        // the first shown match is taken. Whether something covers the button is not considered.
        if (b->entity().name() != name || !b->entity().activeInHierarchy()) continue;
        // The position is fixed here, as numbers in the script text. Call this only when the
        // screen has settled, since a button that moves afterwards would be missed.
        const Vector2 c = b->rectTransform()->screenRect().center();
        const std::string at = "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
        // Gives two bare events joined by a comma, without the enclosing array, which ScriptOf
        // adds. For frame 0 the press is on frame 0 and the release on frame 1, both at the same
        // point.
        return R"({"frame": )" + std::to_string(frame) + R"(, "pointer": )" + at + R"(, "down": true}, {"frame": )" +
               std::to_string(frame + 1) + R"(, "pointer": )" + at + R"(, "down": false})";
    }
    // The failure is recorded but does not stop the test, so a harmless event is returned to keep
    // the script parseable.
    ADD_FAILURE() << "no button " << name << " is shown";
    return R"({"frame": 0, "wheel": 0})";
}

// The input source that plays `events`, in charge of the input while it is kept.
std::unique_ptr<ScriptedInputSource> ScriptOf(const std::string& events) {
    InputScriptResult parsed = InputScript::Parse(R"({"events": [)" + events + "]}");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return std::make_unique<ScriptedInputSource>(std::move(parsed.script));
}

// The menu is worked by the pointer alone, as a player clicks it, in a headless run at the phone size:
// the Levels screen, the Range, and in play (the cursor locked to the view) the pause button.
TEST(HeadlessRun, AScriptedPointerClicksThroughTheMenuIntoPlayAndPausesIt) {
    const test::TempFolder dir;
    DataFolder::SetRoot(dir.path());
    Prefs::Close();
    AppOptions options;
    options.headless = true;
    options.scene = "0";
    options.frames = 1;
    options.windowWidth = 2340;
    options.windowHeight = 1080;
    HeadlessRun run;
    std::string error;
    ASSERT_TRUE(run.Start(options, error)) << error;
    std::ostringstream out;
    // A failed ASSERT returns from this lambda only, not from the test, so the caller carries on
    // with its next statement.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run.Frame(out));
    };
    frames(2);
    EXPECT_EQ(Application::ScreenWidth(), 2340);
    auto clicks = ScriptOf(ClickOn(run.engine().scene(), "Levels", 0));
    frames(60);  // the screens swap behind a one-second fade
    // Serves only the message of the scene check below, to tell a missing screen from a click that
    // did nothing.
    Entity* levels = run.engine().scene().FindEntity("Levels", true);
    clicks = ScriptOf(ClickOn(run.engine().scene(), "Range", 0));
    // Loading may take a varying number of frames, so this steps until the scene changes, with 120
    // as the limit; the assertion after it decides.
    for (int i = 0; i < 120 && SceneManager::ActiveName() != "Range"; ++i) frames(1);
    ASSERT_EQ(SceneManager::ActiveName(), "Range") << (levels != nullptr ? "" : "no Levels screen");
    frames(30);
    ASSERT_TRUE(Input::CursorLocked()) << "play locks the cursor to the view";
    // Looked up only after the scene change, since it must come from the scene now in play. The
    // pointer stays in use through pause and resume, which do not change the scene.
    const Levelmanager* hub = run.engine().scene().FindComponent<Levelmanager>();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->isPaused());
    clicks = ScriptOf(ClickOn(run.engine().scene(), "II", 0));
    frames(3);
    EXPECT_TRUE(hub->isPaused());
    EXPECT_TRUE(run.engine().scene().worldPaused());
    EXPECT_FALSE(Input::CursorLocked());
    // With the cursor free, the pause menu's own buttons take the pointer: Resume lets the world go.
    clicks = ScriptOf(ClickOn(run.engine().scene(), "Resume", 0));
    frames(3);
    EXPECT_FALSE(hub->isPaused());
    EXPECT_FALSE(run.engine().scene().worldPaused());
    // Gives up the input while the run still exists, then closes the store before dir, declared
    // first and so destroyed last, goes away.
    clicks.reset();
    Prefs::Close();
}

// A pointer-only session in the menu: the Quit dialog holds every click behind it until No, after which
// the same click opens the shop; the custom level list shows the samples and a click on one plays it.
TEST(HeadlessRun, APointerMeetsTheModalQuitDialogAndPlaysACustomLevel) {
    const test::TempFolder dir;
    DataFolder::SetRoot(dir.path());
    Prefs::Close();
    AppOptions options;
    options.headless = true;
    options.scene = "0";
    HeadlessRun run;
    std::string error;
    ASSERT_TRUE(run.Start(options, error)) << error;
    std::ostringstream out;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run.Frame(out));
    };
    Scene& scene = run.engine().scene();
    // Fetched once and kept; its active state tells from here on whether the shop is open.
    const Entity* shop = scene.FindEntity("InventoryUI", true);
    ASSERT_NE(shop, nullptr);
    frames(40);  // the fade in from black

    auto clicks = ScriptOf(ClickOn(scene, "Quit", 0));
    frames(30);
    // ClickOn still finds this button, as being covered does not make it inactive, so it is the
    // dialog that has to stop the click.
    clicks = ScriptOf(ClickOn(scene, "Shop", 0));  // behind the open dialog
    frames(10);
    EXPECT_FALSE(shop->activeInHierarchy()) << "a click went through the Quit dialog";
    clicks = ScriptOf(ClickOn(scene, "No", 0));
    frames(30);
    EXPECT_FALSE(Application::QuitRequested());
    // Repeats the blocked click. Its success shows that the earlier one was aimed properly and
    // failed because of the dialog.
    clicks = ScriptOf(ClickOn(scene, "Shop", 0));
    frames(10);
    EXPECT_TRUE(shop->activeInHierarchy()) << "the dialog kept the menu after No";
    clicks = ScriptOf(ClickOn(scene, "Close", 0));
    frames(10);
    ASSERT_FALSE(shop->activeInHierarchy());

    clicks = ScriptOf(ClickOn(scene, "Custom levels", 0));
    frames(70);  // the screens swap behind a one-second fade
    std::vector<Text*> texts;
    scene.FindComponents<Text>(texts);
    // List entries are told apart by their caption, so the text is searched for and its parent,
    // the row around it, is what gets clicked. ClickOn goes by entity name, hence the hand-built
    // events below.
    const auto sprint = std::find_if(texts.begin(), texts.end(), [](const Text* t) { return t->text == "Sprint"; });
    ASSERT_NE(sprint, texts.end()) << "the samples are listed";
    const Vector2 at = (*sprint)->transform().parent()->entity().Get<RectTransform>()->screenRect().center();
    const std::string p = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
    clicks = ScriptOf(R"({"frame": 0, "pointer": )" + p + R"(, "down": true}, {"frame": 1, "pointer": )" + p +
                      R"(, "down": false})");
    // Index 0 is the menu the run started in; leaving it, within 120 frames, means a level was
    // picked.
    for (int i = 0; i < 120 && SceneManager::ActiveIndex() == 0; ++i) frames(1);
    EXPECT_EQ(SceneManager::ActiveName(), "CustomLevelPlay");
    clicks.reset();
    Prefs::Close();
}

// The run still starts and must accept its --trace argument; with no frames there are no lines,
// not even a header.
TEST(HeadlessRun, ZeroFramesChecksEverythingAndPrintsNothing) {
    const RunResult r = RunVaultline({"--headless", "--scene", "Demo", "--frames", "0", "--trace", "Spinner.active"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

// One refused command line and its expected reason. Rows that leave out wholeLine get true, so
// only those whose message ends in the scene list set it.
struct RefusedCase {
    std::vector<std::string> extra;  // after --headless --frames 5 --trace Spinner/Spinner.angle
    std::string scene;
    std::string error;               // the whole line, without "vaultline: " and the newline
    bool wholeLine = true;           // false: the line starts with `error` and names the Demo scene
};

TEST(HeadlessRun, RefusesToRunWithAOneLineReasonAndStatusTwo) {
    const test::TempFolder dir;
    // The comma after 1 is missing on the second line. There "key" fills columns 15 to 19, and the
    // parser reports the last character it read, hence column 19 in the expected text.
    const std::string broken = dir.Write("broken.json", "{\"events\": [\n  {\"frame\": 1 \"key\": 3}\n]}");
    // The first event is valid and the second has the bad key, which the message calls event 1
    // because it counts from 0.
    const std::string wrong = dir.Write("wrong.json", R"({"events": [{"frame": 1, "key": 3, "down": true},
                                                                      {"frame": 2, "key": 900, "down": true}]})");
    // An ordinary empty file, used as a data folder that exists but is no folder.
    const std::string file = dir.Write("file", "");
    const RefusedCase cases[] = {
        {{}, "Nowhere", "no scene named Nowhere; known scenes: ", false},
        {{}, "31337", "no scene with build index 31337; known scenes: ", false},
        {{"--trace", "Ghost/Spinner.angle"}, "Demo", "--trace Ghost/Spinner.angle: no entity 'Ghost' in scene 'Demo'"},
        {{"--trace", "Ghost.active"}, "Demo", "--trace Ghost.active: no entity 'Ghost' in scene 'Demo'"},
        {{"--trace", "Beacon/Spinner.angle"}, "Demo",
         "--trace Beacon/Spinner.angle: entity 'Beacon' has no component 'Spinner' (it has Transform, Blinker)"},
        {{"--trace", "Spinner/Spinner.spin"}, "Demo",
         "--trace Spinner/Spinner.spin: Spinner has no field 'spin' (fields: speed, angle, enabled)"},
        {{"--trace", "Spinner/Spinner"}, "Demo", "--trace Spinner/Spinner: name a member after 'Spinner.'"},
        {{"--trace", "Spinner/Transform.up"}, "Demo",
         "--trace Spinner/Transform.up: Transform has no member 'up' (position, localPosition, rotation, "
         "localRotation, eulerAngles, localEulerAngles, localScale)"},
        {{"--trace", "Spinner"}, "Demo",
         "--trace Spinner: expected Entity/Component.field, Entity/Transform.position or Entity.active"},
        {{"--input", broken}, "Demo",
         "--input " + broken + ": line 2, column 19: syntax error while parsing object - unexpected string literal; "
                               "expected '}'"},
        {{"--input", wrong}, "Demo", "--input " + wrong + ": event 1: \"key\" is 900, outside 0..511"},
        {{"--input", dir.path() + "/none.json"}, "Demo",
         "--input " + dir.path() + "/none.json: cannot read (No such file or directory)"},
        {{"--data-dir", file}, "Demo", "--data-dir " + file + ": exists and is not a folder"},
        {{"--dt", "0"}, "Demo",
         "--dt needs a frame time in seconds above 0 and at most 1, not '0' (vaultline --help lists the options)"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = {"--headless", "--scene", c.scene, "--frames", "5", "--trace",
                                         "Spinner/Spinner.angle"};
        // The arguments before these are valid for Demo, so a refusal can come only from the added
        // ones or from the row's scene.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = RunVaultline(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        if (c.wholeLine) {
            EXPECT_EQ(r.err, "vaultline: " + c.error + "\n");
        } else {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(r.err.rfind("vaultline: " + c.error, 0), 0u) << r.err;
            EXPECT_NE(r.err.find("Demo (99)"), std::string::npos) << r.err;
            // The first newline must also be the last character, which keeps the reason to a
            // single line however many scenes it lists.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
        }
    }
}

// Help that was asked for is a result, not an error: status 0, the usage on the output stream, and
// nothing on the error stream.
TEST(HeadlessRun, HelpGoesToStandardOutput) {
    const RunResult r = RunVaultline({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: vaultline", 0), 0u);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace vl
