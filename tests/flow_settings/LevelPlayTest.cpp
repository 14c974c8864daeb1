/*
 * Writes levels to a folder, has the level scene build them and plays them with virtual input. The
 * path of the level to play is static state of CustomLevelManager: it must be set before the scene
 * is loaded, and the fixture clears it afterwards. Two samples are played to their finish, while
 * other tests feed in levels with unknown or malformed pieces and check what is built and logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SettingsFixture.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "content/SampleLevels.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/Levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace vl::testing {
namespace {

class LevelPlay : public SettingsTest {
protected:
    LevelPlay() { content::RegisterAll(engine); }
    // The chosen path is static and would otherwise point the next test at a file of this one.
    ~LevelPlay() override { CustomLevelManager::SetChosenLevel(""); }
};

TEST_F(LevelPlay, SampleLevelsAreWrittenScrambledAndReadBackByTheBrowser) {
    content::WriteSampleLevels(folder.string());
    for (const char* name : {"Sprint", "Course", "Yard"}) {
        std::string line;
        ASSERT_EQ(level::ReadLastLine((folder / (std::string(name) + ".clv")).string(), 1 << 20, line),
                  level::ReadResult::Read);
        // '#' separates the fields of a plain level, so a plain line would contain it.
        EXPECT_EQ(line.find('#'), std::string::npos);  // scrambled
        // The same function scrambles and unscrambles: the test of the unplayable level below uses
        // it to write its file.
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
    // Thirty frames without input, to show that the finish does not fire at the start.
    Run(30);
    EXPECT_FALSE(finish->playerEntered());  // standing at the start
    Input::SetVirtualAxis("Vertical", 1.0f);
    // The cap of 480 frames ends the test if the player never arrives.
    for (int frame = 0; frame < 60 * 8 && !finish->playerEntered(); ++frame) Run(1);
    EXPECT_TRUE(finish->playerEntered());
}

TEST_F(LevelPlay, ALevelWithNothingPlayableReportsItsBadPiecesAndLeaves) {
    const auto path = folder / "empty.clv";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it. The level has a start but no solid piece, as its only other piece is of an
    // unknown kind.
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
    const level::Document doc = level::Parse(
        "0#Mixed#me#Floor|0,-0.5,0|0,0,0|10,1,10#Slide|0,0,0|0,0,0|1,1,1#Wall|x,0,0|0,0,0|1,1,1#Start|0,0,0|0,0,0|1,1,1");
    // Capture starts after parsing, so both lines come from BuildLevel: one for the unknown
    // "Slide" and one for the "Wall" whose x is no number. The floor and the start are still
    // built.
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
    LevelFinish* finish = Scene::Current().Find<LevelFinish>();
    Levelmanager* hub = Scene::Current().Find<Levelmanager>();
    // Stops here if one is absent, since each is used below.
    ASSERT_TRUE(finish && hub && hub->PlayerMovement);
    Transform& body = hub->PlayerMovement->transform();
    Input::SetVirtualAxis("Vertical", 1.0f);
    float furthest = 0.0f;
    // At most 2400 frames, so a player stuck at a pit or at the bar ends the test.
    for (int frame = 0; frame < 60 * 40 && !finish->playerEntered(); ++frame) {
        const float z = body.position().z;
        furthest = std::max(furthest, z);
        // Written on every frame, so the key is released again as soon as z reaches 103.
        Input::SetVirtualKey(99, z > 93.0f && z < 103.0f);  // crouch from before the bar to past it
        Run(1);
    }
    // The height in the message tells a player who fell into a pit from one held up on the track.
    EXPECT_TRUE(finish->playerEntered()) << "furthest z " << furthest << ", at " << body.position().y;
}

}  // namespace
}  // namespace vl::testing
