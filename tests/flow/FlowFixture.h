// Shared set-up for the flow tests: a private data folder and preference store per test, and a
// fresh engine with the input layer installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>


#include "flow/SaveGame.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"

namespace vl::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        DataFolder::SetRoot(folder.string());
        Prefs::Open((folder / "prefs.db").string());
        Application::SetScreenSize(1280, 720);
        SaveGame::Forget();
    }
    ~StoreTest() override {
        SaveGame::Forget();
        Prefs::Close();
        DataFolder::SetRoot("");
    }

    [[nodiscard]] std::string DataJson() const { return (folder / "data.json").string(); }

    test::TempFolder scratch;
    std::filesystem::path folder{scratch.path()};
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
