#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vl {
namespace {

TEST(Engines, NewestEngineOwnsTheCurrentScene) {
    Engine outer;
    outer.scene().CreateEntity("outer");
    {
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

}  // namespace
}  // namespace vl
