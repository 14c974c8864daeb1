// The windowed game replays a scripted player through the menus in a real (offscreen) window.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenWindow.h"
#include "app/Windowed.h"
#include "content/CourseScene.h"
#include "content/MainMenuScene.h"
#include "content/OpenWorldScene.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"

// Mesa's software driver keeps allocations until exit that LeakSanitizer would report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace vl {
namespace {

class WindowedFlow : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = test::OffscreenWindowProblem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_FALSE(folder_.path().empty());
        DataFolder::SetRoot(folder_.path());
        Prefs::Close();
    }
    void TearDown() override {
        Prefs::Close();
    }

    test::TempFolder folder_;
};

TEST_F(WindowedFlow, MenuFlowVisitsEveryScreenAndQuitsByItself) {
    const char* source = std::getenv("VL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    AppOptions options;
    options.inputPath = std::string(source) + "/src/content/course/menu-flow.json";
    options.frames = 3000;  // a flow that stops quitting fails here instead of hanging

    std::vector<std::pair<std::string, int>> started;
    WindowedObserver observer;
    observer.sceneStarted = [&](const Scene& scene, int frame) { started.emplace_back(scene.name(), frame); };
    LogCapture log;
    const int status = RunWindowed(options, observer);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Application::QuitRequested()) << "the run ended by its frame limit, not by Quit";
    std::vector<std::string> names;
    for (const auto& s : started) names.push_back(s.first);
    // Start, the pause menu's Course, its Restart, then Main menu.
    EXPECT_EQ(names, (std::vector<std::string>{content::kMainMenuSceneName, content::kOpenWorldSceneName,
                                               content::kCourseSceneName, content::kCourseSceneName,
                                               content::kMainMenuSceneName}));
    for (std::size_t i = 1; i < started.size(); ++i)
        EXPECT_GT(started[i].second, started[i - 1].second) << started[i].first;
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warn) << line.text;
}

}  // namespace
}  // namespace vl
