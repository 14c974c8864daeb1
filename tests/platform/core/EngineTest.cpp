/*
 * Covers the engine as owner of the current scene: nested engines, scene loads with their hook,
 * and pausing the world. Scenes are registered with a build callback, loaded by name or index, and
 * ticked through Frame. A pause holds back frame, after-frame and physics ticks except below
 * entities marked to keep running, and it can be switched directly or held by several parties. The
 * tests compare recorder counters before and after a run of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vl {
namespace {

TEST(Engines, NewestEngineOwnsTheCurrentScene) {
    Engine outer;
    outer.scene().CreateEntity("outer");
    {
        // The static accessors follow the engine built last and go back to the outer one when this
        // scope ends, so engines must be destroyed in reverse order of creation, as scopes do.
        Engine inner;
        EXPECT_EQ(&Scene::Current(), &inner.scene());
        EXPECT_EQ(&Engine::Current(), &inner);
        EXPECT_EQ(Scene::Find("outer"), nullptr);
    }
    EXPECT_EQ(&Scene::Current(), &outer.scene());
    EXPECT_NE(Scene::Find("outer"), nullptr);
}

TEST(Engines, SceneLoadedHookRunsAfterEachBuildIncludingAReload) {
    Engine engine;
    std::vector<std::string> journal;
    engine.sceneRegistry().Register("A", 0, [&](Scene& scene) {
        journal.push_back("build A");
        scene.CreateEntity("a");
    });
    engine.sceneRegistry().Register("B", 1, [&](Scene&) { journal.push_back("build B"); });
    engine.AddPhaseHook(EnginePhase::SceneLoaded, [&] {
        // Looking up the entity shows that the build callback has already filled the scene when
        // the hook runs. Scene B creates nothing, so its lines lack the suffix, which also shows
        // that the entity of A did not survive the switch.
        journal.push_back("loaded " + engine.scene().name() + (Scene::Find("a") != nullptr ? " with a" : ""));
    });

    ASSERT_TRUE(engine.LoadNow("A"));
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"build A", "loaded A with a"}));
    SceneManager::Load(1);
    engine.Frame(1.0f / 60.0f);
    SceneManager::Load("B");  // the same scene again
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"build A", "loaded A with a", "build B", "loaded B", "build B",
                                                 "loaded B"}));
}

TEST(Engines, APausedWorldTicksOnlyItsInterfaceAndDoesNotStep) {
    Engine engine;
    engine.sceneRegistry().Register("A", 0, [](Scene&) {});
    ASSERT_TRUE(engine.LoadNow("A"));
    Entity& world = engine.scene().CreateEntity("World");
    test::Recorder& mover = world.Add<test::Recorder>("world");
    Entity& menu = engine.scene().CreateEntity("Menu");
    Entity& button = engine.scene().CreateEntity("Button", &menu.transform());
    test::Recorder& ui = button.Add<test::Recorder>("ui");
    // The mark is set on the menu while the recorder sits on its child, so the exemption has to
    // reach down the hierarchy.
    engine.scene().TickWhileWorldPaused(menu);
    engine.RunFrames(3, test::kFrame);
    const int worldFrames = mover.frames, worldSteps = mover.physicsSteps, uiFrames = ui.frames;

    engine.scene().SetWorldPaused(true);
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(mover.frames, worldFrames);
    EXPECT_EQ(mover.afterFrames, worldFrames);
    EXPECT_EQ(mover.physicsSteps, worldSteps);
    EXPECT_EQ(ui.frames, uiFrames + 30) << "the interface below a marked entity keeps running";

    engine.scene().SetWorldPaused(false);
    engine.Frame(test::kFrame);
    EXPECT_EQ(mover.frames, worldFrames + 1);
    // Thirty paused frames are 0.5 s, which would be 25 steps of 0.02 s if the time had been saved
    // up. One ordinary frame brings one step at most.
    EXPECT_LE(mover.physicsSteps, worldSteps + 1) << "the paused time is not stepped afterwards";

    engine.scene().SetWorldPaused(true);
    SceneManager::Load("A");
    engine.Frame(test::kFrame);
    // The scene is fetched from the engine again, because the load may have replaced the one that
    // was paused.
    EXPECT_FALSE(engine.scene().worldPaused()) << "a new scene starts running";
}

TEST(Engines, TheWorldRunsAgainOnlyOnceEveryHolderHasLetGo) {
    Engine engine;
    engine.sceneRegistry().Register("A", 0, [](Scene&) {});
    ASSERT_TRUE(engine.LoadNow("A"));
    test::Recorder& mover = engine.scene().CreateEntity("World").Add<test::Recorder>("world");
    // Holders are told apart by address, not by value: both are zero, yet they count as two.
    const int pauseMenu = 0, shop = 0;
    Scene& scene = engine.scene();
    scene.HoldWorld(&pauseMenu, true);
    scene.HoldWorld(&shop, true);
    scene.HoldWorld(&shop, true);  // a second hold by the same holder is the same hold
    scene.HoldWorld(&pauseMenu, false);
    engine.RunFrames(3, test::kFrame);
    const int frames = mover.frames;
    EXPECT_TRUE(scene.worldPaused());
    // One release is enough although this holder asked twice. A plain counter would still stand at
    // one here and keep the world paused.
    scene.HoldWorld(&shop, false);
    EXPECT_FALSE(scene.worldPaused());
    engine.RunFrames(3, test::kFrame);
    EXPECT_EQ(mover.frames, frames + 3);
}

}  // namespace
}  // namespace vl
