/*
 * Checks how entities come into being from registered builder functions, one at a time through
 * Templates and by the scene through SceneManager. In both cases the builder fills in entities
 * first and creation ticks run only once it is done, so components can find each other whatever
 * order they were added in. Spawned copies then start on the next frame. A scene load requested
 * with Load waits for the end of the frame, while LoadNow switches at once. Recorder components
 * write their ticks to a log to make the order visible.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "../math/MathTestUtil.h"
#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;
using testing::ElementsAre;

struct Health : Component {
    VL_COMPONENT(Health)
public:
    float hp = 100.0f;
};

// Looks its partner up at creation, as game components do.
struct Finder : Component {
    VL_COMPONENT(Finder)
public:
    // Filled once, in OnCreate. It stays null if no Health exists on the entity at that moment.
    Health* found = nullptr;
    Health* foundInChildren = nullptr;
    void OnCreate() override {
        found = Get<Health>();
        foundInChildren = GetInChildren<Health>();
    }
};

void BuildEnemy(Entity& root) {
    // Finder first, so only a deferred creation tick can see the Health added after it.
    root.Add<Finder>();
    root.Add<Health>();
    Entity& gun = root.scene().CreateEntity("Gun", &root.transform());
    // One unit above the root, so a copy spawned at {1, 0, 0} has its gun at {1, 1, 0}; a turn
    // about the vertical axis doesn't move it.
    gun.transform().SetLocalPosition({0, 1, 0});
    gun.Add<Health>().hp = 5.0f;
    root.transform().SetPosition({99, 99, 99});  // the spawn pose must win over the builder's
}

// Finder is added before Health, so a non-null found proves that OnCreate waited for the builder
// to finish. The copy is named after its template.
TEST(Templates, CreationTicksRunAfterWholeCopyExists) {
    Engine engine;
    Templates::Register("Enemy", BuildEnemy);
    Entity* e = Spawn("Enemy");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "Enemy");
    const Finder* f = e->Get<Finder>();
    EXPECT_EQ(f->found, e->Get<Health>());
    EXPECT_NE(f->found, nullptr);
}

TEST(Templates, CopiesAreIndependentAndTakePoseAndParent) {
    Engine engine;
    Templates::Register("Enemy", BuildEnemy);
    Entity& holder = engine.scene().CreateEntity("Holder");
    holder.transform().SetPosition({0, 10, 0});
    // A quarter turn about the vertical axis makes the copy face along +X, which the check against
    // Vector3::right() below relies on.
    Entity* a = Spawn("Enemy", {1, 0, 0}, Quaternion::Euler(0, 90, 0));
    Entity* b = Spawn("Enemy", {2, 0, 0}, Quaternion::identity(), &holder.transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Changing one copy must leave the other at its default of 100.
    a->Get<Health>()->hp = 1.0f;
    EXPECT_EQ(b->Get<Health>()->hp, 100.0f);
    EXPECT_NE(a->Get<Health>(), b->Get<Health>());
    EXPECT_TRUE(Near(a->transform().position(), {1, 0, 0}));
    EXPECT_TRUE(Near(a->transform().Find("Gun")->position(), {1, 1, 0}));
    EXPECT_TRUE(Near(a->transform().forward(), Vector3::right()));
    EXPECT_EQ(b->transform().parent(), &holder.transform());
    EXPECT_TRUE(Near(b->transform().position(), {2, 0, 0}));  // spawn position is world space
    // Only Holder and a are roots, as b hangs under Holder. With Holder at height 10, b's world
    // position {2, 0, 0} means its local height is -10.
    EXPECT_EQ(engine.scene().roots().size(), 2u);
}

// The log is counted before the null builder is registered, so the single line comes from the
// failed Spawn alone. No half-made entity may be left in the scene.
TEST(Templates, UnknownNameLogsAndSpawnsNothing) {
    Engine engine;
    LogCapture capture;
    EXPECT_EQ(Spawn("Ghost"), nullptr);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.ContainsSubstring("Ghost"));
    EXPECT_EQ(engine.scene().EntityCount(), 0u);
    Templates::Register("Empty", nullptr);  // no builder: refused
    EXPECT_FALSE(Templates::Exists("Empty"));
}

TEST(Templates, SpawnedCopyStartsOnNextFrame) {
    // Comes before the engine so that it outlives the recorders, which hold its address.
    std::vector<std::string> log;
    Engine engine;
    Templates::Register("R", [&log](Entity& root) {
        root.Add<Recorder>("root", &log);
        root.scene().CreateEntity("child", &root.transform()).Add<Recorder>("child", &log);
    });
    Spawn("R");
    // Both are created before either is enabled.
    EXPECT_THAT(log, ElementsAre("root:Create", "child:Create", "root:Enable", "child:Enable"));
    // Start is held back until this frame. WithoutTicks drops the per-frame entries so that only
    // the lifecycle order is compared.
    engine.Frame(kFrame);
    EXPECT_THAT(Recorder::WithoutTicks(log),
                ElementsAre("root:Create", "child:Create", "root:Enable", "child:Enable", "root:Start", "child:Start"));
}

// Covers both orders: a component added before its entity is switched off, and one added after.
// Neither logs anything while inactive, even over two frames. SetActive(true) then runs Create and
// Enable straight away, without waiting for a frame.
TEST(Templates, InactiveChildIsCreatedOnFirstActivation) {
    std::vector<std::string> log;
    Engine engine;
    Templates::Register("WithHidden", [&log](Entity& root) {
        Entity& hidden = root.scene().CreateEntity("Hidden", &root.transform());
        hidden.Add<Recorder>("hidden", &log);
        hidden.SetActive(false);
        root.scene().CreateEntity("LateHidden", &root.transform()).SetActive(false);
        root.transform().Find("LateHidden")->entity().Add<Recorder>("late", &log);
    });
    Entity* e = Spawn("WithHidden");
    ASSERT_NE(e, nullptr);
    engine.RunFrames(2, kFrame);
    EXPECT_TRUE(log.empty());
    e->transform().Find("Hidden")->entity().SetActive(true);
    e->transform().Find("LateHidden")->entity().SetActive(true);
    EXPECT_THAT(log, ElementsAre("hidden:Create", "hidden:Enable", "late:Create", "late:Enable"));
}

// Registers two scenes for each test without loading either. World adds Finder before Health on
// purpose, to show that building a scene defers creation ticks as a spawn does.
class Scenes : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Menu", 0, [](Scene& s) { s.CreateEntity("MenuRoot").Add<Health>(); });
        SceneManager::Register("World", 1, [](Scene& s) {
            Entity& e = s.CreateEntity("WorldRoot");
            e.Add<Finder>();
            e.Add<Health>();
        });
    }
    std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
    Engine engine;
};

TEST_F(Scenes, LoadByIndexAndNameAtEndOfFrame) {
    ASSERT_TRUE(engine.LoadNow("Menu"));
    EXPECT_EQ(SceneManager::ActiveIndex(), 0);
    EXPECT_EQ(SceneManager::ActiveName(), "Menu");
    EXPECT_EQ(SceneManager::SceneCount(), 2);

    // Requests the load from inside a frame. It lives in the menu scene and goes away with it, so
    // it can't ask again after the switch.
    struct Loader : Component {
        VL_COMPONENT(Loader)
    public:
        void OnFrame() override { SceneManager::Load(1); }
    };
    Entity* menuRoot = Scene::Find("MenuRoot");
    ASSERT_NE(menuRoot, nullptr);
    // A Ref goes false when its entity is destroyed, so it can be tested after the load, when the
    // raw pointer no longer may be used.
    Ref<Entity> menuRef(menuRoot);
    menuRoot->Add<Loader>();
    engine.Frame(kFrame);
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(SceneManager::ActiveName(), "World");
    EXPECT_EQ(SceneManager::ActiveIndex(), 1);
    Entity* worldRoot = Scene::Find("WorldRoot");
    ASSERT_NE(worldRoot, nullptr);
    EXPECT_EQ(worldRoot->Get<Finder>()->found, worldRoot->Get<Health>());  // scene build is one batch

    // Accepting a load only marks it as pending; the name changes when the next frame ends.
    EXPECT_TRUE(SceneManager::Load("Menu"));
    EXPECT_TRUE(SceneManager::IsLoadPending());
    EXPECT_EQ(SceneManager::ActiveName(), "World");  // nothing changes before the frame ends
    engine.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveName(), "Menu");
    EXPECT_NE(Scene::Find("MenuRoot"), nullptr);
    EXPECT_EQ(Scene::Find("WorldRoot"), nullptr);
}

TEST_F(Scenes, KeptEntitiesSurviveLoads) {
    ASSERT_TRUE(engine.LoadNow(0));
    Entity& keeper = engine.scene().CreateEntity("Keeper");
    Entity& child = engine.scene().CreateEntity("KeeperChild", &keeper.transform());
    Recorder& r = child.Add<Recorder>("kept", &log);
    engine.scene().KeepAcrossLoads(child);  // marks the whole hierarchy through its root
    engine.Frame(kFrame);
    SceneManager::Load("World");
    engine.Frame(kFrame);
    // The same address means that the entity itself was carried over and not rebuilt. The path
    // also shows it is still under its parent.
    EXPECT_EQ(Scene::Find("Keeper/KeeperChild"), &child);
    EXPECT_EQ(Scene::Find("MenuRoot"), nullptr);
    // The count is taken after the load, so the next frame adding exactly one shows that the kept
    // component still ticks, and only once per frame.
    const int frames = r.frames;
    engine.Frame(kFrame);
    EXPECT_EQ(r.frames, frames + 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "kept:Destroy"), 0);
}

// Each of the three failed requests logs one line. None leaves a load pending, so the following
// frame keeps Menu and its entities.
TEST_F(Scenes, UnknownSceneLogsAndChangesNothing) {
    ASSERT_TRUE(engine.LoadNow("Menu"));
    LogCapture capture;
    EXPECT_FALSE(SceneManager::Load("Nowhere"));
    EXPECT_FALSE(SceneManager::Load(7));
    EXPECT_FALSE(engine.LoadNow("Nowhere"));
    EXPECT_EQ(capture.Lines().size(), 3u);
    EXPECT_FALSE(SceneManager::IsLoadPending());
    engine.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveName(), "Menu");
    EXPECT_NE(Scene::Find("MenuRoot"), nullptr);
}

// Menu2 takes over index 0, which removes the old entry under its name as well. Loading index 0
// then runs the new builder.
TEST_F(Scenes, ReRegisteringReplacesByNameOrIndex) {
    SceneManager::Register("Menu2", 0, [](Scene& s) { s.CreateEntity("Other"); });
    EXPECT_FALSE(SceneManager::Exists("Menu"));
    EXPECT_TRUE(SceneManager::Exists(0));
    ASSERT_TRUE(engine.LoadNow(0));
    EXPECT_NE(Scene::Find("Other"), nullptr);
}

}  // namespace
}  // namespace vl
