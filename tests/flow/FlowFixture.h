// Shared set-up for the flow tests: a private data folder and preference store per test, and a
// fresh engine with the input layer installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "flow/SaveGame.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"

namespace vl::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("vl_flow_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetRoot(folder.string());
        Prefs::Open((folder / "prefs.db").string());
        Application::SetScreenSize(1280, 720);
        SaveGame::Forget();
    }
    ~StoreTest() override {
        SaveGame::Forget();
        Prefs::Close();
        DataFolder::SetRoot("");
        std::error_code ec;
        // A test may have taken the write bits away to make the store fail.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder, ec);
    }

    [[nodiscard]] std::string DataJson() const { return (folder / "data.json").string(); }

    std::filesystem::path folder;
};

class EngineTest : public StoreTest {
protected:
    EngineTest() {
        Input::Reset();
        Input::Install(engine);
        Time::SetScale(1.0f);
    }
    ~EngineTest() override {
        Time::SetScale(1.0f);
        Input::Reset();
    }
    void Run(int frames) { engine.RunFrames(frames, kFrame); }
    // Runs whole frames until `seconds` of game time have passed at scale 1.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.5f)); }

    Engine engine;
};

}  // namespace vl::testing
