// A saved run played in the (offscreen) window repeats the headless run it was saved from, frame for
// frame, even when the player's settings ask the window for another frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OffscreenWindow.h"
#include "app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

constexpr int kFrames = 240;

class WindowedReplay : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = test::OffscreenWindowProblem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_FALSE(folder_.path().empty());
    }
    std::string Write(const char* name, const std::string& text) {
        const std::string path = (std::filesystem::path(folder_.path()) / name).string();
        std::ofstream(path) << text;
        return path;
    }
    test::TempFolder folder_;
};

TEST_F(WindowedReplay, ASavedRunPlayedInTheWindowRepeatsItsHeadlessTrace) {
    const std::string level = Write("turn.level",
                                    "0#\nTurn#\nme#\nStart|0,0,1|0,0,0|1,1,1#\nFloor|0,-0.5,20|0,0,0|12,1,40\n");
    const std::string input = Write("run.json", R"({"events": [
        {"frame": 0, "axis": "Vertical", "value": 1.0},
        {"frame": 20, "axis": "Mouse X", "value": 0.4}, {"frame": 30, "axis": "Mouse X", "value": 0.0},
        {"frame": 40, "axis": "Horizontal", "value": -1.0}, {"frame": 70, "axis": "Horizontal", "value": 0.0},
        {"frame": 45, "key": 32, "down": true}, {"frame": 47, "key": 32, "down": false}]})");
    const std::string saved = Write("saved.json", "");
    const std::string data = (std::filesystem::path(folder_.path()) / "data").string();
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> original = {"--headless", "--level", level, "--frames", std::to_string(kFrames),
                                               "--seed", "7", "--input", input, "--data-dir", data, "--quiet",
                                               "--save-replay", saved, "--trace", "Player/Transform.position"};
    ASSERT_EQ(RunApp(original, out, err), 0) << err.str();
    std::vector<Vector3> headless;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json p = nlohmann::json::parse(line)["Player/Transform.position"];
        headless.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    ASSERT_EQ(headless.size(), static_cast<size_t>(kFrames));

    std::vector<Vector3> windowed;
    WindowedObserver observer;
    // Once the scene is up, ask the window for another rate than the one the run was made at.
    observer.sceneStarted = [](const Scene&, int) { Application::SetTargetFrameRate(144); };
    observer.frameEnded = [&](const Scene& scene, int) {
        const Entity* player = scene.Find("Player");
        if (player != nullptr) windowed.push_back(player->transform().position());
    };
    const std::vector<std::string> replay = {"--replay", saved, "--frames", std::to_string(kFrames),
                                             "--data-dir", data + "-window", "--quiet"};
    const int status = RunApp(replay, out, err, observer);
    Application::SetTargetFrameRate(0);
    ASSERT_EQ(status, 0) << err.str();
    // The window may run a catch-up frame or two past the last one asked for.
    ASSERT_GE(windowed.size(), headless.size());
    for (size_t i = 0; i < headless.size(); ++i) {
        ASSERT_EQ(windowed[i].x, headless[i].x) << "frame " << i;
        ASSERT_EQ(windowed[i].y, headless[i].y) << "frame " << i;
        ASSERT_EQ(windowed[i].z, headless[i].z) << "frame " << i;
    }
    EXPECT_GT(headless.back().z - headless.front().z, 10.0f);  // it really ran
}

}  // namespace
}  // namespace vl
