// Scene loading through the loader, menu screen switching, message boxes, the level hub, the kill
// volume and next-frame calls, on tiny scenes.
#include <gtest/gtest.h>

#include <memory>

#include "flow/ErrorScript.h"
#include "flow/Fader.h"
#include "flow/FlowFixture.h"
#include "flow/GotoLevel.h"
#include "flow/GotolvlLoad.h"
#include "flow/Levelmanager.h"
#include "flow/PlayerSettings.h"
#include "flow/OutOfBounds.h"
#include "flow/RestartUI.h"
#include "flow/UIMove.h"
#include "flow/UIchange.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "player/combat/NewPlayer.h"

namespace vl::testing {
namespace {

// Builds a controller with one layer holding "Idle" and the named states, and no transitions.
// Tests can then check which parameter was set or which state was played without real animation
// data.
AnimatorControllerPtr Controller(const char* name, std::initializer_list<const char*> bools,
                                 std::initializer_list<const char*> states) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* b : bools) c->AddParameter(b, ParameterType::Bool);
    AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle");
    for (const char* s : states) layer.AddState(s);
    return c;
}

// Registers two scenes that share one builder and counts how often each is built, which is the way
// to notice a reload of the scene that is already active.
class LoaderTest : public EngineTest {
protected:
    LoaderTest() {
        Physics::ResetSettings();
        SceneManager::Register("MainMenu", 0, [this](Scene& s) {
            ++menuBuilds;
            Build(s);
        });
        SceneManager::Register("Play", 1, [this](Scene& s) {
            ++playBuilds;
            Build(s);
        });
        // The play scene is built once before a test body begins, so playBuilds starts at 1 and a
        // single reload makes it 2.
        engine.LoadNow(1);
    }

    // Runs on every scene load and points loader and hub at the new objects, so a test that uses
    // them after a load reaches the current scene.
    void Build(Scene& s) {
        Entity& loaderObject = s.CreateEntity("Loader");
        loaderObject.Add<Animator>(Controller("Loader", {"Load"}, {}));
        loader = loaderObject.Add<GotolvlLoad>();
        Entity& hubObject = s.CreateEntity("Hub");
        hub = hubObject.Add<Levelmanager>();
        hub->lvlload = loader;
        Entity& pause = s.CreateEntity("Pause");
        hub->PauseUI = pause.Add<Animator>(Controller("Pause", {}, {}));
        // The pause menu starts hidden; the hub is expected to show it.
        pause.SetActive(false);
        // Comes last so that the extra objects can refer to the hub, and still early enough for
        // the hub to find them when it starts.
        if (extraBuild) extraBuild(s);
    }

    Animator& loaderAnim() { return *loader->Get<Animator>(); }

    int menuBuilds = 0;
    int playBuilds = 0;
    Ref<GotolvlLoad> loader;
    Ref<Levelmanager> hub;
    // Has to be set before the load that should use it. It may capture a test's locals, so no
    // scene may be loaded once those are gone.
    std::function<void(Scene&)> extraBuild;
};

TEST_F(LoaderTest, LoadLevelRaisesLoadLogsAndLoadsHalfASecondLater) {
    Run(1);
    LogCapture log;
    loader->LoadLevel(0);
    EXPECT_TRUE(loaderAnim().GetBool("Load"));
    EXPECT_TRUE(log.Contains("Load"));
    // The checks at 0.45 s and 0.55 s enclose the half-second delay from both sides.
    RunSeconds(0.45f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
    EXPECT_EQ(menuBuilds, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LoaderTest, LoaderDelayIsGameTime) {
    Run(1);
    // At half speed, 0.8 s of running is 0.4 s of game time and still too early; the further 0.3 s
    // brings it to 0.55 s, past the delay.
    Time::SetScale(0.5f);
    loader->LoadLevel(0);
    RunSeconds(0.8f);  // 0.4 s of game time
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
}

TEST_F(LoaderTest, OfficialLevelButtonsAllLoadThePlayScene) {
    // Starting from the menu makes the change to scene 1 visible. The level number 7 is not a
    // scene index and does not decide which scene is loaded.
    engine.LoadNow(0);
    Run(1);
    loader->StartOfficialLevel(7);
    RunSeconds(0.6f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
}

TEST_F(LoaderTest, GotoLevelLoadsItsSceneAtOnce) {
    Entity& e = engine.scene().CreateEntity("Go");
    GotoLevel& go = e.Add<GotoLevel>();
    // The component's own index wins over the argument: the expected scene is 0, not the 1 passed
    // in. A single frame is enough, as no delay is involved.
    go.Buildindex = 0;
    go.LoadScene(1);
    Run(1);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
}

TEST_F(LoaderTest, RestartReloadsTheSameSceneThroughTheLoader) {
    Run(1);
    hub->Restart();
    EXPECT_TRUE(loaderAnim().GetBool("Load"));
    RunSeconds(0.45f);
    // The active index is 1 before and after, so only the build count can show that the scene was
    // reloaded.
    EXPECT_EQ(playBuilds, 1);
    RunSeconds(0.1f);
    EXPECT_EQ(playBuilds, 2);
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
}

TEST_F(LoaderTest, MainMenuGoesToSceneZeroThroughTheLoader) {
    Run(1);
    hub->MainMenu();
    EXPECT_TRUE(loaderAnim().GetBool("Load"));
    RunSeconds(0.45f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
    RunSeconds(0.1f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
}

TEST_F(LoaderTest, HubWithoutLoaderStillLeavesTheScene) {
    Run(1);
    // Without a loader the hub loads the scene itself, with no half-second wait, and leaves one
    // line in the log.
    hub->lvlload = nullptr;
    LogCapture log;
    hub->MainMenu();
    Run(1);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LoaderTest, RestartUIReloadsAtOnce) {
    Run(1);
    Entity& e = engine.scene().CreateEntity("RestartButton");
    e.Add<RestartUI>().Restart();
    Run(1);
    EXPECT_EQ(playBuilds, 2);
}

TEST_F(LoaderTest, PauseButtonTogglesTheMenuAndNeverStopsTime) {
    Run(1);
    Entity& pause = hub->PauseUI->entity();
    // Time is read before pausing so that both the moving clock and the unchanged scale can be
    // checked: pausing does not work through the time scale.
    const float before = Time::Now();
    hub->PauseButton();
    EXPECT_TRUE(hub->isPaused());
    EXPECT_TRUE(pause.activeSelf());
    Run(3);
    EXPECT_GT(Time::Now(), before);
    EXPECT_EQ(Time::Scale(), 1.0f);
    hub->PauseButton();
    EXPECT_FALSE(hub->isPaused());
    EXPECT_FALSE(pause.activeSelf());
}

// Two witnesses show whether the world runs: the height of a bobbing object and the hub's run
// timer. Both must stand still exactly when the option is on.
TEST_F(LoaderTest, PauseStopsTheWorldUnlessTheOptionIsOffAndFreesTheCursor) {
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "pause stops the game" : "pause only shows the menu");
        Entity& bob = engine.scene().CreateEntity("Bob");
        UIMove& move = bob.Add<UIMove>();
        move.YMove = 1.0f;
        hub->PauseStopsTheGame = stops;
        // The run timer needs this flag; without it the timer would stand still in both rounds.
        hub->LevelStart = true;
        Run(2);
        // Locked first, so that the release by the pause button can be seen.
        Input::SetCursorLocked(true);
        hub->PauseButton();
        EXPECT_FALSE(Input::CursorLocked()) << "the pointer can reach the pause menu";
        EXPECT_EQ(engine.scene().worldPaused(), stops);
        // Taken right after pausing, with no frame in between, so any later difference arose
        // during the pause.
        const float y = bob.transform().localPosition().y;
        const float clock = hub->TimeTaken;
        RunSeconds(0.5f);
        EXPECT_EQ(bob.transform().localPosition().y == y, stops);
        EXPECT_EQ(hub->TimeTaken == clock, stops);
        hub->PauseButton();
        EXPECT_FALSE(engine.scene().worldPaused());
        Run(1);
        EXPECT_NE(bob.transform().localPosition().y, y);
        // Removed so that the next round works with a fresh object and none is left over from this
        // one.
        engine.scene().Destroy(bob);
        Run(1);
    }
    // The loader's delay runs on while the world is held: the pause menu's ways out work.
    hub->PauseButton();
    hub->MainMenu();
    RunSeconds(0.6f);
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_FALSE(engine.scene().worldPaused());
}

// The stored choice reaches the hub when a play scene starts, whatever the scene itself set.
TEST_F(LoaderTest, StoredPauseChoiceDecidesWhetherAPausedWorldTicks) {
    struct Case {
        const char* name;
        int stored;  // -1: key absent
        bool stops;
    };
    for (const Case c : {Case{"absent", -1, true}, Case{"stored 0", 0, false}, Case{"stored 1", 1, true}}) {
        SCOPED_TRACE(c.name);
        // The key is deleted in each round, since the case of an absent key must not see a value
        // from elsewhere.
        Prefs::DeleteKey(PlayerSettings::kPauseStopsTheGameKey);
        if (c.stored >= 0) Prefs::SetInt(PlayerSettings::kPauseStopsTheGameKey, c.stored);
        extraBuild = [](Scene& s) { s.CreateEntity("Bob").Add<UIMove>().YMove = 1.0f; };
        // The choice is stored before the load because the hub takes it over when its scene
        // starts. From here on, hub refers to the newly built one.
        engine.LoadNow(1);
        Run(2);
        Entity* bob = engine.scene().FindEntity("Bob");
        ASSERT_NE(bob, nullptr);
        hub->PauseButton();
        ASSERT_TRUE(hub->isPaused());
        const float y = bob->transform().localPosition().y;
        RunSeconds(0.3f);
        EXPECT_EQ(bob->transform().localPosition().y == y, c.stops);
        EXPECT_EQ(engine.scene().worldPaused(), c.stops);
    }
}

TEST_F(LoaderTest, RunTimerCountsOnlyWhileLevelStartIsSet) {
    // Half a second without the flag must add nothing; the same time with it must add about 0.5.
    Run(1);
    RunSeconds(0.5f);
    EXPECT_EQ(hub->TimeTaken, 0.0f);
    hub->LevelStart = true;
    RunSeconds(0.5f);
    EXPECT_NEAR(hub->TimeTaken, 0.5f, 0.02f);
}

TEST_F(LoaderTest, InvokeNextFrameRunsTheOperationOneFrameLater) {
    Run(1);
    // The operation is given by name. PauseButton is a good probe because it toggles: a second run
    // would unpause, so staying paused proves that it ran once.
    hub->InvokeNextFrame("PauseButton");
    EXPECT_FALSE(hub->isPaused());
    Run(1);
    EXPECT_TRUE(hub->isPaused());
    Run(2);
    EXPECT_TRUE(hub->isPaused()) << "runs once";
}

TEST_F(LoaderTest, InvokeNextFrameOfAnUnknownOperationLogsAndCarriesOn) {
    Run(1);
    LogCapture log;
    // An unknown name is reported when the call is made, and the following frames go on without
    // any effect on the hub.
    hub->InvokeNextFrame("Respawnn");
    EXPECT_TRUE(log.Contains("Trying to invoke Respawnn but it doesnt seem to exist"));
    Run(2);
    EXPECT_FALSE(hub->isPaused());
}

TEST_F(LoaderTest, HubPinsTheFrameRate) {
    // A different rate is set first so that the hub's 60 is noticeable. No frame is run, so the
    // hub must set it during the load itself.
    Application::SetTargetFrameRate(30);
    engine.LoadNow(1);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

class TransparencyTest : public LoaderTest {};

TEST_F(TransparencyTest, WithoutASettingsFileControlsStayOpaque) {
    // Filled in by the builder below, so it is empty until the scene has been loaded.
    Ref<OnScreenButton> button;
    extraBuild = [&](Scene& s) {
        button = s.CreateEntity("Jump").Add<OnScreenButton>();
        // Half opaque to begin with, so the 1 expected later shows that the hub writes the alpha
        // even without a saved value. The other channels must stay as they are.
        button->color = {0.2f, 0.3f, 0.4f, 0.5f};
    };
    engine.LoadNow(1);
    EXPECT_EQ(hub->UItransparency, 1.0f);
    EXPECT_EQ(button->color.a, 1.0f);
    EXPECT_EQ(button->color.r, 0.2f);
}

TEST_F(TransparencyTest, SavedTransparencyAppliesToActiveControlsAndListedImagesOnly) {
    // Zero is the telling value, as it could be confused with "not set". Forgetting the record
    // after saving makes the hub read it from the file.
    SaveGame::Instance().Transparency = 0.0f;
    ASSERT_TRUE(SaveGame::Save());
    SaveGame::Forget();
    Ref<OnScreenButton> button, hidden;
    Ref<OnScreenJoystick> stick;
    Ref<Image> listed, unlisted;
    extraBuild = [&](Scene& s) {
        button = s.CreateEntity("Jump").Add<OnScreenButton>();
        stick = s.CreateEntity("JoystickMove").Add<OnScreenJoystick>();
        Entity& off = s.CreateEntity("Slowmo");
        hidden = off.Add<OnScreenButton>();
        // Deactivated while the scene is being built, so the hub finds it inactive when it starts.
        off.SetActive(false);
        listed = s.CreateEntity("Frame").Add<Image>();
        listed->color = {0.9f, 0.8f, 0.7f, 1.0f};
        unlisted = s.CreateEntity("Label").Add<Image>();
        // Images change only when they are on this list, unlike the controls, which the hub finds
        // by itself.
        hub->AllImage.push_back(listed);
    };
    engine.LoadNow(1);
    EXPECT_EQ(button->color.a, 0.0f);
    EXPECT_EQ(button->pressedColor.a, 0.0f);
    EXPECT_EQ(stick->color.a, 0.0f);
    EXPECT_EQ(stick->pressedColor.a, 0.0f);
    EXPECT_EQ(listed->color.a, 0.0f);
    EXPECT_EQ(listed->color.g, 0.8f);
    EXPECT_EQ(unlisted->color.a, 1.0f);
    EXPECT_EQ(hidden->color.a, 0.5f) << "inactive at start keeps its own opacity";
    EXPECT_TRUE(button->AcceptsPointer()) << "transparent controls still work";
}

// Drops physical bodies onto a trigger and leaves the contact to the simulation, so the tests
// cover the whole path from falling to losing health.
class KillVolumeTest : public EngineTest {
protected:
    KillVolumeTest() { Physics::ResetSettings(); }

    // A body dropped onto a trigger volume below it.
    Entity& Body(const char* tag) {
        Entity& body = engine.scene().CreateEntity("Body");
        body.SetTag(tag);
        body.transform().SetPosition({0.0f, 2.0f, 0.0f});
        body.Add<Rigidbody>();
        body.Add<CapsuleCollider>();
        return body;
    }
    void Volume() {
        Entity& v = engine.scene().CreateEntity("OutOfBounds");
        v.Add<BoxCollider>().isTrigger = true;
        // Wide in x and z so that the falling body cannot miss it.
        v.transform().SetLocalScale({10.0f, 1.0f, 10.0f});
        v.Add<OutOfBounds>();
    }
};

TEST_F(KillVolumeTest, PlayerFallingInLosesAThousandHealth) {
    Volume();
    Entity& body = Body("Player");
    // The vitals sit on a child while the tag and collider are on the body, so the volume has to
    // search below the object that touched it.
    Entity& vitalsObject = engine.scene().CreateEntity("Vitals", &body.transform());
    NewPlayer& vitals = vitalsObject.Add<NewPlayer>();
    RunSeconds(1.0f);
    // The vitals die at once; regeneration has begun to add back a few points before the respawn.
    EXPECT_TRUE(vitals.Dead);
    // Health starts at 100 and loses 1000, which gives -900. The limit of -890 leaves up to ten
    // points for regeneration.
    EXPECT_LT(vitals.Health, -890.0f);
}

TEST_F(KillVolumeTest, OtherCollidersAndAPlayerWithoutVitalsAreIgnored) {
    Volume();
    // The crate has vitals but not the tag, and the second body has the tag but no vitals. Both
    // conditions are needed, and failing either is silent.
    Entity& crate = Body("Untagged");
    NewPlayer& notPlayer = crate.Add<NewPlayer>();
    Body("Player");
    LogCapture log;
    RunSeconds(1.0f);
    EXPECT_EQ(notPlayer.Health, 100.0f);
    EXPECT_TRUE(log.Lines().empty());
}

// Two screens, the first visible and the second hidden, with a switch between them. The switch is
// not given the fader and has to find it in the scene.
class MenuTest : public EngineTest {
protected:
    MenuTest() {
        Entity& fadeObject = engine.scene().CreateEntity("Fade");
        fadeObject.Add<Animator>(Controller("Fade", {}, {"FadeBlack"}));
        fader = fadeObject.Add<Fader>();
        a = engine.scene().CreateEntity("ScreenA");
        b = engine.scene().CreateEntity("ScreenB");
        b->SetActive(false);
        change = engine.scene().CreateEntity("Switch").Add<UIchange>();
        change->oldUI = a;
        change->newUI = b;
        Run(1);
    }

    Ref<Fader> fader;
    Ref<Entity> a, b;
    Ref<UIchange> change;
};

TEST_F(MenuTest, FadedSwitchSwapsWhileBlackAndFadeLastsOneSecond) {
    change->ChangeUI();
    EXPECT_TRUE(fader->IsFading);
    EXPECT_TRUE(fader->Get<Animator>()->GetCurrentStateInfo(0).IsName("FadeBlack"));
    // The swap is due at 0.5 s and the end of the fade at 1 s, so the checks fall at 0.45, 0.55
    // and 1.05 s.
    RunSeconds(0.45f);
    EXPECT_TRUE(a->activeSelf());
    RunSeconds(0.1f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(fader->IsFading);
    RunSeconds(0.5f);
    EXPECT_FALSE(fader->IsFading);
}

TEST_F(MenuTest, SecondPressDuringAFadeSwapsOnce) {
    change->ChangeUI();
    // The presses fall at 0, 0.3 and 0.95 s, all within the one-second fade that the first one
    // started.
    RunSeconds(0.3f);
    change->ChangeUI();
    RunSeconds(0.65f);
    change->ChangeUI();  // still fading: ignored
    RunSeconds(0.5f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(MenuTest, ReverseAfterForwardRestoresTheFirstScreen) {
    change->ChangeUI();
    // Waits until the first fade is over, because a press during a fade is ignored. The 0.6 s
    // after the reverse is enough to pass the swap at its middle.
    RunSeconds(1.1f);
    change->ChangeUIReverse();
    RunSeconds(0.6f);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(MenuTest, NoFadeSwitchesAtOnceAndOnlyTheSetScreensChange) {
    change->NoFade = true;
    // A screen that is not set is skipped, so the new one appears and the old one stays visible.
    change->oldUI = nullptr;
    change->ChangeUI();
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(a->activeSelf()) << "nothing to hide";
    EXPECT_FALSE(fader->IsFading);
}

TEST_F(MenuTest, SceneWithoutFaderSwitchesAtOnceWithAWarning) {
    // Destroyed immediately instead of at the end of a frame, so the very next call already finds
    // no fader.
    engine.scene().DestroyNow(fader->entity());
    LogCapture log;
    change->ChangeUI();
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(MenuTest, MessageBoxPanelsTextAndAnswers) {
    Entity& box = engine.scene().CreateEntity("Message");
    ErrorScript& error = box.Add<ErrorScript>();
    error.anim = box.Add<Animator>(Controller("Message", {}, {"Error", "RemoveError"}));
    error.ErrorText = engine.scene().CreateEntity("Text", &box.transform()).Add<Text>();
    error.ConfirmationUI = engine.scene().CreateEntity("Ok", &box.transform());
    error.YesNoUI = engine.scene().CreateEntity("YesNo", &box.transform());
    // Queries the animator on each call, so every check sees the state after the latest message or
    // answer.
    auto state = [&] { return error.anim->GetCurrentStateInfo(0); };

    error.ConfirmationMessage("Level saved");
    EXPECT_EQ(error.ErrorText->text, "Level saved");
    EXPECT_TRUE(error.ConfirmationUI->activeSelf());
    EXPECT_FALSE(error.YesNoUI->activeSelf());
    EXPECT_TRUE(state().IsName("Error"));
    error.Confirm();
    EXPECT_TRUE(state().IsName("RemoveError"));

    // A leftover "yes" from an earlier question must be cleared by the next one, or the caller
    // would read an answer nobody gave.
    error.Yes = true;
    error.YesNoMessage("Delete?");
    EXPECT_FALSE(error.Yes);
    EXPECT_FALSE(error.ConfirmationUI->activeSelf());
    EXPECT_TRUE(error.YesNoUI->activeSelf());
    error.ChooseNo();
    EXPECT_FALSE(error.Yes);
    EXPECT_TRUE(state().IsName("RemoveError"));
    // The same question is asked again to show that an earlier "no" does not stick.
    error.YesNoMessage("Delete?");
    error.ChooseYes();
    EXPECT_TRUE(error.Yes);
}

TEST_F(MenuTest, UIMoveBobsAroundItsStartingPlace) {
    Entity& deco = engine.scene().CreateEntity("Deco");
    deco.transform().SetLocalPosition({5.0f, 2.0f, 0.0f});
    UIMove& move = deco.Add<UIMove>();
    // The movement swings around the starting height of 2 by 3 each way, so the extremes are 5 and
    // -1.
    move.YMove = 3.0f;
    move.Speed = 2.0f;
    // Both begin far outside the possible range, so the first frame replaces them.
    float low = 1e9f, high = -1e9f;
    // The run has to be long enough to reach both ends of the swing, or the extremes would fall
    // short of the expected values.
    for (int i = 0; i < 240; ++i) {
        Run(1);
        low = std::min(low, deco.transform().localPosition().y);
        high = std::max(high, deco.transform().localPosition().y);
        EXPECT_EQ(deco.transform().localPosition().x, 5.0f);
    }
    EXPECT_NEAR(high, 5.0f, 0.02f);
    EXPECT_NEAR(low, -1.0f, 0.02f);
}

}  // namespace
}  // namespace vl::testing
