// A private data folder and preference store per test, and a fresh engine with the input layer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/SaveGame.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"

namespace vl::testing {

// One simulated frame at 60 Hz, so Run(60) advances the engine by about one second.
inline constexpr float kStep = 1.0f / 60.0f;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's own name keep test processes running side by side out of
        // each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vl_settings_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        // A leftover folder of the same name would bring old files into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetRoot(folder.string());
        Prefs::Open((folder / "prefs.db").string());
        Application::SetScreenSize(1280, 720);
        SaveGame::Forget();
        Input::Reset();
        Input::Install(engine);
        Time::SetScale(1.0f);
    }
    ~SettingsTest() override {
        Time::SetScale(1.0f);
        Input::Reset();
        SaveGame::Forget();
        // The store is closed before its file is deleted with the folder.
        Prefs::Close();
        DataFolder::SetRoot("");
        std::error_code ec;
        // A test may have taken away write permission, which would make the removal fail. The
        // error_code overloads keep this destructor from throwing.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder, ec);
    }

    void Run(int frames) { engine.RunFrames(frames, kStep); }

    Engine engine;
    std::filesystem::path folder;
};

}  // namespace vl::testing
