// Playing a level file directly with --level: a fall off its end lands in the kill volume every level
// gets and puts the player back at its start; the finish stands on the floor where it can be seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "platform/core/Log.h"

namespace vl {
namespace {

class LevelOption : public ::testing::Test {
protected:
    LevelOption() { std::filesystem::create_directories(dir_); }
    ~LevelOption() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    int Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunApp(args, out, err);
        trace.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
        errors = err.str();
        return status;
    }

    std::vector<nlohmann::json> trace;
    std::string errors;

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vl_level_option_" + std::to_string(::getpid()));
};

// Readable level text: a 20 m floor with nothing past its end, and a finish on the floor.
constexpr const char* kShortFloor =
    "0#\nShort#\nme#\nStart|0,0,1|0,0,0|1,1,1#\nFloor|0,-0.5,10|0,0,0|6,1,20#\nFinish|0,1,40|0,0,0|6,3,2\n";
constexpr const char* kRunForward = R"({"events": [{"frame": 0, "axis": "Vertical", "value": 1.0}]})";

TEST_F(LevelOption, RunningOffTheEndFallsIntoTheKillVolumeAndRespawnsAtTheStart) {
    const std::string level = Write("short.level", kShortFloor);
    const std::string input = Write("forward.json", kRunForward);
    ASSERT_EQ(Run({"--headless", "--level", level, "--frames", "900", "--quiet", "--input", input, "--trace",
                   "Player/Transform.position", "OutOfBounds/LevelRespawn.respawns"}),
              0)
        << errors;
    ASSERT_EQ(trace.size(), 900u);
    float lowest = 0.0f;
    int firstRespawn = -1;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        lowest = std::min(lowest, trace[i]["Player/Transform.position"][1].get<float>());
        if (firstRespawn < 0 && trace[i]["OutOfBounds/LevelRespawn.respawns"].get<int>() > 0)
            firstRespawn = static_cast<int>(i);
    }
    ASSERT_GE(firstRespawn, 0) << "never fell into the kill volume; lowest y " << lowest;
    EXPECT_LT(lowest, -5.0f);  // it really fell
    // Back on the start, standing on the floor, with the fall left behind.
    const auto& back = trace[static_cast<std::size_t>(firstRespawn) + 1]["Player/Transform.position"];
    EXPECT_NEAR(back[2].get<float>(), 1.0f, 0.5f);
    EXPECT_GT(back[1].get<float>(), 0.5f);
}

TEST_F(LevelOption, TheFinishPadStandsOnTheFloorAboveItsTop) {
    const std::string level =
        Write("sprint.level",
              "0#\nSprint#\nme#\nStart|0,0,1|0,0,0|1,1,1#\nFloor|0,-0.5,15|0,0,0|6,1,30#\n"
              "Finish|0,1,12|0,0,0|6,3,3\n");
    ASSERT_EQ(Run({"--headless", "--level", level, "--frames", "1", "--quiet", "--trace",
                   "LevelFinish/FinishPad/Transform.position"}),
              0)
        << errors;
    const float padY = trace.at(0)["LevelFinish/FinishPad/Transform.position"][1].get<float>();
    EXPECT_GT(padY, 0.0f);  // the floor's top is 0
    EXPECT_LT(padY, 0.1f);  // and the pad lies on it
}

// The finish screen shows the run's time; the best time is stored per level and only a faster run
// replaces it; the best run comes back as a ghost, and a ghost file that is not one is ignored.
TEST_F(LevelOption, TheFinishShowsTheTimeAndTheBestRunComesBackAsAGhost) {
    const std::string level =
        Write("dash.level",
              "0#\nDash#\nme#\nStart|0,0,1|0,0,0|1,1,1#\nFloor|0,-0.5,20|0,0,0|6,1,40#\n"
              "Finish|0,1,14|0,0,0|6,3,2\n");
    const std::string fast = Write("forward.json", kRunForward);
    const std::string late =
        Write("late.json", R"({"events": [{"frame": 60, "axis": "Vertical", "value": 1.0}]})");
    const std::string data = (std::filesystem::path(level).parent_path() / "data").string();
    const auto run = [&](const std::string& input) {
        return Run({"--headless", "--level", level, "--frames", "400", "--input", input, "--data-dir", data,
                    "--trace", "HUD/RunHud.finished", "HUD/RunHud.finishTime", "HUD/RunHud.bestTime",
                    "HUD/RunHud.newBest", "HUD/FinishScreen.active", "GhostRunner/GhostRunner.hasGhost",
                    "Ghost.active"});
    };
    const auto at = [&](const char* what) { return trace.back()[what]; };

    ASSERT_EQ(run(late), 0) << errors;
    EXPECT_FALSE(trace.front()["HUD/FinishScreen.active"].get<bool>());
    ASSERT_TRUE(at("HUD/RunHud.finished").get<bool>());
    EXPECT_TRUE(at("HUD/FinishScreen.active").get<bool>());
    EXPECT_TRUE(at("HUD/RunHud.newBest").get<bool>());
    EXPECT_FALSE(at("GhostRunner/GhostRunner.hasGhost").get<bool>());
    const float slow = at("HUD/RunHud.finishTime").get<float>();

    // A faster run beats it, with the first run as its ghost.
    ASSERT_EQ(run(fast), 0) << errors;
    EXPECT_TRUE(at("HUD/RunHud.newBest").get<bool>());
    EXPECT_EQ(at("HUD/RunHud.bestTime").get<float>(), slow);
    EXPECT_TRUE(at("GhostRunner/GhostRunner.hasGhost").get<bool>());
    EXPECT_TRUE(at("Ghost.active").get<bool>());
    const float best = at("HUD/RunHud.finishTime").get<float>();
    EXPECT_LT(best, slow - 0.5f);

    // A slower one does not: the best stays.
    ASSERT_EQ(run(late), 0) << errors;
    EXPECT_FALSE(at("HUD/RunHud.newBest").get<bool>());
    EXPECT_EQ(at("HUD/RunHud.bestTime").get<float>(), best);

    int ghosts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(data) / "ghosts")) {
        std::ofstream(entry.path(), std::ios::trunc) << "VLGHOST1 but then nothing";
        ++ghosts;
    }
    ASSERT_EQ(ghosts, 1);
    LogCapture log;
    ASSERT_EQ(run(fast), 0) << errors;
    EXPECT_FALSE(at("GhostRunner/GhostRunner.hasGhost").get<bool>());
    int warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.text.starts_with("Ghost: ") ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.ContainsSubstring("is not a ghost track"));
}

// A saved run is an input script with its scene, level, seed and build (the finish screen's "Save replay"
// and --save-replay write the same); --replay plays it to the same trace, and another build's is refused.
TEST_F(LevelOption, ASavedReplayRepeatsItsRunAndAnotherBuildsIsRefused) {
    const std::string level =
        Write("turn.level",
              "0#\nTurn#\nme#\nStart|0,0,1|0,0,0|1,1,1#\nFloor|0,-0.5,20|0,0,0|12,1,40#\n"
              "Finish|0,1,16|0,0,0|12,3,2\n");
    // Run, look, strafe and jump a little on the way, and press a key past the finish.
    const std::string input = Write("run.json", R"({"events": [
        {"frame": 0, "axis": "Vertical", "value": 1.0},
        {"frame": 20, "axis": "Mouse X", "value": 0.4}, {"frame": 30, "axis": "Mouse X", "value": 0.0},
        {"frame": 40, "axis": "Horizontal", "value": -0.5}, {"frame": 70, "axis": "Horizontal", "value": 0.0},
        {"frame": 45, "key": 32, "down": true}, {"frame": 47, "key": 32, "down": false},
        {"frame": 250, "key": 13, "down": true}, {"frame": 252, "key": 13, "down": false}]})");
    const std::string data = (std::filesystem::path(level).parent_path() / "replay-data").string();
    const std::vector<std::string> traced = {"--trace", "Player/Transform.position",
                                             "Player/Transform.rotation", "HUD/RunHud.finishTime"};
    const std::string saved = Write("saved.json", "");
    std::vector<std::string> original = {"--headless", "--level", level,           "--frames", "300",
                                         "--seed",     "5",       "--input",       input,      "--data-dir",
                                         data,         "--quiet", "--save-replay", saved};
    original.insert(original.end(), traced.begin(), traced.end());
    ASSERT_EQ(Run(original), 0) << errors;
    ASSERT_TRUE(trace.back()["HUD/RunHud.finishTime"].get<float>() > 0.0f);
    const std::vector<nlohmann::json> first = trace;

    std::vector<std::string> replay = {"--headless", "--replay", saved,        "--frames",
                                       "300",        "--quiet",  "--data-dir", data + "-2"};
    replay.insert(replay.end(), traced.begin(), traced.end());
    ASSERT_EQ(Run(replay), 0) << errors;
    ASSERT_EQ(trace.size(), first.size());
    for (std::size_t i = 0; i < trace.size(); ++i) ASSERT_EQ(trace[i], first[i]) << "frame " << i;

    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"version\": \"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 12, "9");
    const std::string other = Write("other-build.json", text);
    EXPECT_EQ(Run({"--headless", "--replay", other, "--frames", "10"}), 2);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("was saved by build"), std::string::npos) << errors;
    EXPECT_EQ(Run({"--headless", "--replay", input, "--frames", "10"}), 2);
    EXPECT_NE(errors.find("not a saved run"), std::string::npos) << errors;
}

TEST_F(LevelOption, ALevelFileThatCannotBePlayedIsRefusedWithOneLine) {
    const std::string notALevel = Write("notes.txt", "shopping list\nmilk\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--level", (std::filesystem::temp_directory_path() / "no-such.level").string(),
          "--frames", "1"},
         "does not exist"},
        {{"--headless", "--level", notALevel, "--frames", "1"}, "is not a level file"},
        {{"--headless", "--level", notALevel, "--scene", "Course", "--frames", "1"}, "leave out --scene"},
        {{"--headless", "--level", "--frames", "1"}, "--level needs a level file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.says;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

}  // namespace
}  // namespace vl
