/*
 * Takes levels from text to play: sample files are written, read back and parsed, built into a
 * scene and run to the finish with virtual input. Most tests go through the chosen level, a shared
 * setting that has to be made before the level scene is loaded, because the scene reads it while
 * loading. Others hand a parsed document straight to the builder to look at its counts and log
 * lines. Bad input is expected to cost a log line and either the piece or the whole level, in
 * which case play returns to scene 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flow/SettingsFixture.h"
#include "content/Content.h"
#include "content/EmbeddedLevels.h"
#include "content/LevelBuilder.h"
#include "content/LevelScene.h"
#include "content/SampleLevels.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/LevelFile.h"
#include "flow/LevelFinish.h"
#include "flow/Levelmanager.h"
#include "flow/PieceKinds.h"
#include "flow/RunRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/input/InputScript.h"
#include "platform/render/MeshRenderer.h"

namespace vl::testing {
namespace {

// Adds the game's content to the settings fixture. The chosen level is static and would outlast
// the test, so the destructor clears it for the next one.
class LevelPlay : public SettingsTest {
protected:
    LevelPlay() { content::RegisterAll(engine); }
    ~LevelPlay() override { CustomLevelManager::SetChosenLevel(""); }
};

TEST_F(LevelPlay, SampleLevelsAreWrittenScrambledAndReadBackByTheBrowser) {
    content::WriteSampleLevels(folder.string());
    for (const char* name : {"Sprint", "Course", "Yard"}) {
        std::string line;
        ASSERT_EQ(level::ReadLastLine((folder / (std::string(name) + ".clv")).string(), 1 << 20, line),
                  level::ReadResult::Read);
        // The separator between fields is absent from the stored line, which shows that the text
        // is not written plainly.
        EXPECT_EQ(line.find('#'), std::string::npos);  // scrambled
        // Scrambling is its own inverse: the same call that unscrambles here turns plain text into
        // a stored line in a test further down.
        const level::Document doc = level::Parse(EncryptorDecryptor::EncryptDecrypt(line));
        EXPECT_EQ(doc.name, name);
        EXPECT_TRUE(doc.problems.empty()) << name;
    }
}

TEST_F(LevelPlay, TheChosenSampleIsBuiltAndThePlayerReachesItsFinish) {
    content::WriteSampleLevels(folder.string());
    CustomLevelManager::SetChosenLevel((folder / "Sprint.clv").string());
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(1);
    ASSERT_NE(Scene::Current().Find<Levelmanager>(), nullptr);
    LevelFinish* finish = Scene::Current().Find<LevelFinish>();
    ASSERT_NE(finish, nullptr);
    // Half a second at the start without input shows that the finish is not triggered by loading
    // or by the player dropping into place.
    Run(30);
    EXPECT_FALSE(finish->playerEntered());  // standing at the start
    Input::SetVirtualAxis("Vertical", 1.0f);
    // Gives the player up to 8 seconds, 480 frames, and stops as soon as the finish is reached.
    for (int frame = 0; frame < 60 * 8 && !finish->playerEntered(); ++frame) Run(1);
    EXPECT_TRUE(finish->playerEntered());
}

TEST_F(LevelPlay, ALevelWithNothingPlayableReportsItsBadPiecesAndLeaves) {
    const auto path = folder / "empty.clv";
    // One unknown kind and a start leave nothing to stand on, so the level counts as unplayable
    // although its text parses.
    std::ofstream(path) << EncryptorDecryptor::EncryptDecrypt("0#Nothing#me#Teleporter|0,0,0|0,0,0|1,1,1#Start|0,0,0|0,0,0|1,1,1");
    CustomLevelManager::SetChosenLevel(path.string());
    LogCapture log;
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(2);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_TRUE(log.ContainsSubstring("unknown piece kind \"Teleporter\""));
    EXPECT_FALSE(CustomLevelManager::HasPendingMessage());  // the browser the menu opened on took it
}

TEST_F(LevelPlay, UnknownAndMalformedPiecesAreSkippedAndReportedOnce) {
    // Four pieces, two of them bad: "Slide" is no known kind and the wall has a letter where a
    // number belongs. That leaves the floor as the one solid and the start, which yields the
    // player.
    const level::Document doc = level::Parse(
        "0#Mixed#me#Floor|0,-0.5,0|0,0,0|10,1,10#Slide|0,0,0|0,0,0|1,1,1#Wall|x,0,0|0,0,0|1,1,1#Start|0,0,0|0,0,0|1,1,1");
    // Capture begins after parsing, so both counted lines come from BuildLevel, one for each bad
    // piece.
    LogCapture log;
    const content::BuiltLevel built = content::BuildLevel(engine.scene(), doc);
    EXPECT_EQ(built.solids, 1);
    EXPECT_NE(built.player, nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace vl::testing

namespace vl::testing {
namespace {

// Holding forward crosses the pits by their ramps; crouching carries the player under the low bar.
TEST_F(LevelPlay, TheCourseSampleIsRunToItsFinish) {
    content::WriteSampleLevels(folder.string());
    CustomLevelManager::SetChosenLevel((folder / "Course.clv").string());
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(30);
    Entity* finishObject = Scene::Current().Find("LevelFinish");  // the lane's own, not the route's
    Levelmanager* hub = Scene::Current().Find<Levelmanager>();
    ASSERT_TRUE(finishObject && hub && hub->PlayerMovement);
    const LevelFinish& finish = *finishObject->Get<LevelFinish>();
    Transform& body = hub->PlayerMovement->transform();
    Input::SetVirtualAxis("Vertical", 1.0f);
    // Kept only for the failure message, where it tells how far along the course the player got
    // stuck.
    float furthest = 0.0f;
    for (int frame = 0; frame < 60 * 40 && !finish.playerEntered(); ++frame) {
        const float z = body.position().z;
        furthest = std::max(furthest, z);
        // The key is set on every frame from the position, so it is released again past z = 125
        // and the rest of the course is run upright.
        Input::SetVirtualKey(KeyCode::kC, z > 114.0f && z < 125.0f);  // crouch from before the bar to past it
        Run(1);
    }
    EXPECT_TRUE(finish.playerEntered()) << "furthest z " << furthest << ", at " << body.position().y;
}

// The Course scene and the Course sample come from one file: the scene holds the file's pieces where
// it puts them, and the sample's line reads back as the same level.
TEST_F(LevelPlay, TheCourseSceneAndTheCourseSampleAreBuiltFromTheSameFile) {
    const level::Document file = level::Parse(content::LevelFileText("Course"));
    ASSERT_TRUE(file.problems.empty()) << file.problems.Lines().front();
    ASSERT_GT(file.pieces.size(), 20u);
    // Without this a piece of an unknown kind would merely be skipped by the builder, and the
    // course would quietly lack it.
    for (const level::Piece& p : file.pieces) EXPECT_NE(level::PieceKinds::Find(p.kind), nullptr) << p.kind;

    ASSERT_TRUE(engine.LoadNow("Course"));
    for (const char* name : {"MidFloor1", "Pit1Ramp", "RouteLadder", "RouteZipline", "RouteFinish"}) {
        // Looks the piece up by its "name" option, the same name its built object carries in the
        // scene.
        const auto piece = std::find_if(file.pieces.begin(), file.pieces.end(),
                                        [&](const level::Piece& p) { return p.Option("name") == name; });
        ASSERT_NE(piece, file.pieces.end()) << name;
        Entity* built = engine.scene().Find(name);
        ASSERT_NE(built, nullptr) << name;
        EXPECT_EQ(built->transform().position(), piece->position) << name;
    }
    EXPECT_NE(engine.scene().Find("Player"), nullptr);

    content::WriteSampleLevels(folder.string());
    std::string line;
    ASSERT_EQ(level::ReadLastLine((folder / "Course.clv").string(), 1 << 20, line), level::ReadResult::Read);
    // Both sides are parsed and formatted again, so the comparison is between levels and not
    // between layouts of the text.
    EXPECT_EQ(level::Format(level::Parse(EncryptorDecryptor::EncryptDecrypt(line))), level::Format(file));
}

// What a level file holds reaches the log escaped and cut: a name cannot forge a line or drive the
// terminal, and a file too large to be a level is refused with one line before it is read.
TEST_F(LevelPlay, LevelFileTextReachesTheLogEscapedAndAHugeFileIsRefusedWithOneLine) {
    // Fields are counted from zero: "0", the name and the author are 0 to 2, the floor is 3, and
    // the two cranes are 4 and 5. Hence the expected "field 4 and 1 more", with both cranes in one
    // line.
    const level::Document doc = level::Parse("0#Evil\x1b[31m\x07" + std::string(5000, 'n') +
                                             "#me#Floor|0,-0.5,0|0,0,0|10,1,10#Crane|0,0,0|0,0,0|1,1,1#"
                                             "Crane|0,0,0|0,0,0|1,1,1#Start|0,0,0|0,0,0|1,1,1");
    {
        LogCapture log;
        (void)content::BuildLevel(engine.scene(), doc);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find("field 4 and 1 more: unknown piece kind"), std::string::npos) << line;
        EXPECT_LT(line.size(), 300u);
        // The cast matters where char is signed: bytes above 0x7F would be negative and wrongly
        // count as control characters.
        for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
    }

    const auto path = folder / "huge.clv";
    // The last line alone is one byte over the limit, the smallest size that must be refused.
    std::ofstream(path) << "comment\n" << std::string(level::kMaxLevelFileBytes + 1, 'x');
    CustomLevelManager::SetChosenLevel(path.string());
    LogCapture log;
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    Run(2);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_EQ(log.Count("Level: " + Log::Quote(path.string(), 200) + " is too large to be a level"), 1);
}

// The finish screen's "Save replay" writes the run so far as a saved run of the chosen level.
TEST_F(LevelPlay, SaveReplayWritesTheRunAsASavedRunOfItsLevel) {
    content::WriteSampleLevels(folder.string());
    const std::string chosen = (folder / "Sprint.clv").string();
    CustomLevelManager::SetChosenLevel(chosen);
    ASSERT_TRUE(engine.LoadNow(content::kLevelSceneIndex));
    // Set before the first frames so that the recorder has an input event to store, the one
    // expected first at the end.
    Input::SetVirtualAxis("Vertical", 1.0f);
    Run(20);
    RunRecorder* recorder = Scene::Current().Find<RunRecorder>();
    ASSERT_NE(recorder, nullptr);
    recorder->SaveReplay();
    ASSERT_FALSE(recorder->lastReplay.empty());
    const InputScriptResult saved = InputScript::LoadFile(recorder->lastReplay);
    ASSERT_TRUE(saved.ok()) << saved.error;
    ASSERT_TRUE(saved.script.replay().has_value());
    EXPECT_EQ(saved.script.replay()->scene, content::kLevelSceneName);
    // The replay keeps the full path of the level along with the scene, since the same scene plays
    // any chosen level.
    EXPECT_EQ(saved.script.replay()->level, chosen);
    ASSERT_FALSE(saved.script.events().empty());
    EXPECT_EQ(saved.script.events().front().name, "Vertical");
}

// A new kind of piece needs a template and one line in the kind table; the reader is untouched.
TEST_F(LevelPlay, ANewPieceKindIsATemplateAndOneRegistration) {
    Templates::Register("TestCrate", [](Entity& root) { root.Add<MeshRenderer>(PrimitiveType::Box); });
    level::PieceKinds::Register("Crate", {.templateName = "TestCrate", .scaled = true});
    const level::Document doc = level::Parse(
        "0#Crates#me#Floor|0,-0.5,0|0,0,0|10,1,10#Crate|1,0.5,2|0,90,0|2,1,1|name=Box1,color=1 0 0#"
        "Start|0,0,0|0,0,0|1,1,1");
    LogCapture log;
    const content::BuiltLevel built = content::BuildLevel(engine.scene(), doc);
    // The floor and the new crate both count as solids, though the crate's kind was registered
    // only here.
    EXPECT_EQ(built.solids, 2);
    EXPECT_TRUE(log.Lines().empty());
    Entity* crate = engine.scene().Find("Box1");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().position(), (Vector3{1.0f, 0.5f, 2.0f}));
    EXPECT_EQ(crate->transform().localScale(), (Vector3{2.0f, 1.0f, 1.0f}));
    // The option gives three numbers, and the fourth, the alpha, comes out as 1.
    EXPECT_EQ(crate->Get<MeshRenderer>()->color(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

}  // namespace
}  // namespace vl::testing
