/*
 * Follows entities and components from a destroy request to the release of their memory. A plain
 * Destroy queues the object until the end of the running frame, or until its delay has passed in
 * game time, while DestroyNow runs the hooks at once. Either way the entity's memory stays until
 * the frame ends, so the tests watch Ref, which turns false as soon as its target is destroyed.
 * Log vectors are declared before the engine so that they outlive the recorders that write to them
 * through a pointer.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;
using testing::ElementsAre;

TEST(Destroy, RefReadsNullOnceDestroyed) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    Ref<Entity> entityRef(e);
    Ref<Recorder> componentRef(e.Add<Recorder>());
    EXPECT_TRUE(entityRef);
    EXPECT_TRUE(componentRef);
    engine.scene().DestroyNow(e);
    EXPECT_FALSE(entityRef);
    EXPECT_FALSE(componentRef);
    // Get must agree with the bool test and give null, even though the component's memory has not
    // been released yet.
    EXPECT_EQ(componentRef.Get(), nullptr);
    // The freed slot serving a new object does not revive the old reference.
    engine.Frame(kFrame);
    Entity& reuse = engine.scene().CreateEntity("b");
    EXPECT_FALSE(entityRef);
    EXPECT_TRUE(Ref<Entity>(reuse));
    EXPECT_FALSE(Ref<Entity>());
}

TEST(Destroy, DefaultDestroyWaitsForEndOfFrame) {
    std::vector<std::string> log;
    Engine engine;
    // Destroys its own entity from within a tick and notes, through a pointer, whether the sibling
    // component was still alive right after the request. The flag lives in the test because the
    // component is gone once the frame is over.
    struct SelfDestroyer : Component {
        VL_COMPONENT(SelfDestroyer)
    public:
        bool* stillThere = nullptr;
        Ref<Recorder> partner;
        void OnFrame() override {
            // This call only queues the entity, so the next statement may still touch members of
            // this component.
            Destroy(entity());
            *stillThere = static_cast<bool>(partner);
        }
    };
    Entity& e = engine.scene().CreateEntity("a");
    SelfDestroyer& s = e.Add<SelfDestroyer>();
    Ref<Recorder> r(e.Add<Recorder>("a", &log));
    bool stillThere = false;
    s.partner = r;
    s.stillThere = &stillThere;
    Ref<SelfDestroyer> sRef(s);
    engine.Frame(kFrame);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(r);
    EXPECT_FALSE(sRef);
    // The partner still got its frame and after-frame ticks in the frame it was destroyed.
    EXPECT_THAT(log, ElementsAre("a:Create", "a:Enable", "a:Start", "a:Frame", "a:AfterFrame", "a:Disable",
                                 "a:Destroy"));
}

TEST(Destroy, AfterDelayInGameSeconds) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    Ref<Entity> ref(e);
    // At 1/60 s a frame, five frames reach 0.083 s and seven reach 0.117 s. The sixth would land
    // on 0.1 s almost exactly, so the test steps over it rather than depend on rounding.
    engine.scene().Destroy(e, 0.1f);
    engine.RunFrames(5, kFrame);  // 0.083 s
    EXPECT_TRUE(ref);
    Time::SetScale(0.0f);
    engine.RunFrames(30, kFrame);  // paused: game time does not advance
    EXPECT_TRUE(ref);
    Time::SetScale(1.0f);
    engine.RunFrames(2, kFrame);
    EXPECT_FALSE(ref);
}

TEST(Destroy, ComponentAloneLeavesEntity) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    Recorder& r = e.Add<Recorder>("a", &log);
    engine.scene().Destroy(r);
    EXPECT_NE(e.Get<Recorder>(), nullptr);  // still there until the end of the frame
    engine.Frame(kFrame);
    EXPECT_EQ(e.Get<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<Entity>(e));
    EXPECT_EQ(e.components().size(), 0u);
}

TEST(Destroy, ParentTakesChildrenAlong) {
    std::vector<std::string> log;
    Engine engine;
    Entity& root = engine.scene().CreateEntity("root");
    Entity& child = engine.scene().CreateEntity("child", &root.transform());
    Entity& grandchild = engine.scene().CreateEntity("grandchild", &child.transform());
    // The middle entity has no recorder, which is why the expected log goes straight from root to
    // grandchild.
    root.Add<Recorder>("root", &log);
    grandchild.Add<Recorder>("grandchild", &log);
    Ref<Entity> childRef(child);
    Ref<Entity> grandRef(grandchild);
    log.clear();
    engine.scene().DestroyNow(root);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    // Every object is disabled before any is destroyed.
    EXPECT_THAT(log, ElementsAre("root:Disable", "grandchild:Disable", "root:Destroy", "grandchild:Destroy"));
    EXPECT_EQ(engine.scene().EntityCount(), 3u);  // memory goes at the end of the frame
    engine.Frame(kFrame);
    EXPECT_EQ(engine.scene().EntityCount(), 0u);
    EXPECT_TRUE(engine.scene().roots().empty());
}

TEST(Destroy, DestroyingChildDetachesItFromParent) {
    Engine engine;
    Entity& root = engine.scene().CreateEntity("root");
    Entity& child = engine.scene().CreateEntity("child", &root.transform());
    // The parent's child list must drop the entry when the child goes, or childCount and Find
    // would reach freed memory.
    engine.scene().Destroy(child);
    engine.Frame(kFrame);
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_EQ(root.transform().Find("child"), nullptr);
}

TEST(Destroy, TwiceIsHarmless) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    e.Add<Recorder>("a", &log);
    engine.scene().Destroy(e);
    engine.scene().Destroy(e, 0.5f);
    engine.Frame(kFrame);
    // Forty frames are 0.67 s, long enough for the 0.5 s request to come due after the entity has
    // already been destroyed by the first one.
    engine.RunFrames(40, kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Destroy"), 1);

    Entity& b = engine.scene().CreateEntity("b");
    b.Add<Recorder>("b", &log);
    engine.scene().DestroyNow(b);
    engine.scene().DestroyNow(b);  // same frame: the entity is still in memory
    engine.scene().Destroy(b);
    engine.Frame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Destroy"), 1);
}

TEST(Destroy, DestroyInsideDestroyHookRunsInSamePass) {
    Engine engine;
    struct Chain : Component {
        VL_COMPONENT(Chain)
    public:
        Ref<Entity> next;
        void OnDestroy() override {
            // Runs while the end-of-frame pass is handling the first entity. The pass has to pick
            // up this new request as well, since the test gives it a single frame and then expects
            // no entities.
            if (next) Destroy(*next);
        }
    };
    Entity& a = engine.scene().CreateEntity("a");
    Entity& b = engine.scene().CreateEntity("b");
    a.Add<Chain>().next = b;
    Ref<Entity> bRef(b);
    engine.scene().Destroy(a);
    engine.Frame(kFrame);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(engine.scene().EntityCount(), 0u);
}

}  // namespace
}  // namespace vl
