// The whole flow on the real scenes: main menu to the play scene by keyboard, pause, course, restart,
// back to the menu and quit, with the music playing throughout.
#include <gtest/gtest.h>

#include "audio/SongManager.h"
#include "content/Content.h"
#include "flow/FlowFixture.h"
#include "flow/Levelmanager.h"
#include "flow/MenuNavigator.h"
#include "flow/OutOfBounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"

namespace vl::testing {
namespace {

class GameFlowTest : public EngineTest {
protected:
    GameFlowTest() {
        AudioDevice::PreferNull(true);
        Physics::ResetSettings();
        UiInput::Install(engine);  // lays the canvases out each frame, as the window does
        Application::ClearQuitRequest();
        content::RegisterAll(engine);
    }
    ~GameFlowTest() override {
        if (SongManager::instance) engine.scene().DestroyNow(SongManager::instance->entity());
        Application::ClearQuitRequest();
    }
    void Tap(int key) {
        Input::FeedKey(key, true, InputFeed::Scripted);
        Run(1);
        Input::FeedKey(key, false, InputFeed::Scripted);
        Run(1);
    }
    Button* Highlighted() { return engine.scene().FindComponent<MenuNavigator>()->selected(); }
    Levelmanager* Hub() { return engine.scene().FindComponent<Levelmanager>(); }
};

TEST_F(GameFlowTest, MenuToPlayPauseCourseRestartMenuAndQuit) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadNow(0));
    RunSeconds(0.6f);  // the loader's fade-in
    ASSERT_TRUE(SongManager::instance);
    SongManager* music = SongManager::instance.Get();
    EXPECT_TRUE(music->source->isPlaying());

    Tap(KeyCode::kUpArrow);  // nothing highlighted reads as the first button, and nothing is above it

    ASSERT_NE(Highlighted(), nullptr);
    EXPECT_EQ(Highlighted()->entity().name(), "Start");
    Tap(KeyCode::kReturn);
    EXPECT_TRUE(log.Contains("Load"));
    RunSeconds(0.6f);
    ASSERT_EQ(SceneManager::ActiveIndex(), 1);
    ASSERT_NE(Hub(), nullptr);
    EXPECT_TRUE(Hub()->PlayerMovement) << "the player is spawned and wired to the hub";

    Tap(KeyCode::kP);
    EXPECT_TRUE(Hub()->isPaused());
    EXPECT_TRUE(Hub()->PauseUI->entity().activeInHierarchy());
    Hub()->lvlload->LoadLevel(2);  // the pause menu's course button
    RunSeconds(0.6f);
    ASSERT_EQ(SceneManager::ActiveIndex(), 2);
    ASSERT_NE(Hub(), nullptr);
    EXPECT_FALSE(Hub()->isPaused()) << "a new scene starts running";

    Hub()->Restart();
    RunSeconds(0.6f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 2);
    Hub()->MainMenu();
    RunSeconds(0.6f);
    ASSERT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_EQ(SongManager::instance.Get(), music) << "one music player across every scene";
    EXPECT_TRUE(music->source->isPlaying());

    // Quit asks first; yes quits. The first Down goes from the first button to the second.
    Tap(KeyCode::kDownArrow);
    ASSERT_NE(Highlighted(), nullptr);
    EXPECT_EQ(Highlighted()->entity().name(), "Levels");
    Tap(KeyCode::kDownArrow);
    ASSERT_EQ(Highlighted()->entity().name(), "Quit");
    Tap(KeyCode::kReturn);
    RunSeconds(0.3f);
    EXPECT_FALSE(Application::QuitRequested());
    Entity* blocker = engine.scene().FindEntity("MessageBox");
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->Get<Image>()->raycastTarget) << "the open box catches every click behind it";
    Tap(KeyCode::kDownArrow);  // the open message box covers the menu: only its buttons remain
    ASSERT_EQ(Highlighted()->entity().name(), "Yes");
    // Drawn inside the box, beneath the button it frames: a frame behind the box would be hidden by it.
    Entity* frame = engine.scene().FindEntity("Highlight");
    Entity* box = engine.scene().FindEntity("MessageBox");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(frame->transform().IsChildOf(box->transform()));
    EXPECT_EQ(frame->transform().GetSiblingIndex() + 1, Highlighted()->transform().GetSiblingIndex());
    Tap(KeyCode::kReturn);
    EXPECT_TRUE(Application::QuitRequested());

    for (const LogLine& line : log.Lines())
        EXPECT_TRUE(line.level != LogLevel::Warn || line.text.find("IsZipline") != std::string::npos) << line.text;
}

TEST_F(GameFlowTest, FallingOffThePlaceholderRoofMeetsTheKillVolume) {
    ASSERT_TRUE(engine.LoadNow(1));
    Run(1);
    Entity* player = Hub()->PlayerMovement.Get();
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({100.0f, -10.0f, 0.0f});  // beside the roof, above the volume
    int entered = 0;
    std::vector<OutOfBounds*> volumes;
    engine.scene().FindComponents(volumes);
    ASSERT_EQ(volumes.size(), 1u);
    RunSeconds(4.0f);  // free fall for a second, then under the canopy
    entered = player->transform().position().y < -19.0f ? 1 : 0;
    EXPECT_EQ(entered, 1) << "the player fell through the kill volume's height";
}

}  // namespace
}  // namespace vl::testing
