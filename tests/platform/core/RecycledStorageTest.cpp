// Storage of destroyed entities and components is recycled for the next copies: nothing that pointed
// at the old ones may see the new ones, and teardowns nested in teardowns still finish.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
int g_expired = 0;

// Removes its entity a little after it starts, through a named operation, as a shot's lifetime does.
class Fuse : public Component {
    VL_COMPONENT(Fuse)
public:
    void OnStart() override { Schedule("Expire", 0.05f); }
    void Expire() {
        ++g_expired;
        Destroy(entity());
    }
};
VL_OPERATIONS(Fuse, Expire)

class RecycledStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_expired = 0;
        Templates::Register("Shot", [](Entity& root) { root.Add<Fuse>(); });
    }

    Engine engine;
};

TEST_F(RecycledStorageTest, ReusedStorageNeverRevivesARefToWhatWasDestroyed) {
    Entity* first = Spawn("Shot", {0.0f, 1.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    const Ref<Entity> oldShot(*first);
    const Ref<Fuse> oldFuse(*first->Get<Fuse>());
    const auto oldAddress = reinterpret_cast<std::uintptr_t>(first);
    engine.scene().DestroyNow(*first);
    engine.RunFrames(1, kFrame);
    // The next copy sits where the last one was.
    Entity* second = Spawn("Shot", {0.0f, 1.0f, 0.0f});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second), oldAddress);
    const Ref<Entity> newShot(*second);
    EXPECT_FALSE(oldShot);
    EXPECT_FALSE(oldFuse);
    EXPECT_TRUE(newShot);
    EXPECT_EQ(newShot->Get<Fuse>(), second->Get<Fuse>());
}

// A component whose destruction takes another subtree with it, from inside a teardown.
class Chain : public Component {
    VL_COMPONENT(Chain)
public:
    Ref<Entity> next;
    int* destroyed = nullptr;
    void OnDestroy() override {
        ++*destroyed;
        if (Entity* n = next.Get()) scene().DestroyNow(*n);
    }
};
VL_TYPE(Chain)

TEST_F(RecycledStorageTest, ATeardownStartedFromAnotherTeardownFinishesBoth) {
    int destroyed = 0;
    Scene& scene = engine.scene();
    Entity& a = scene.CreateEntity("A");
    Entity& aChild = scene.CreateEntity("AChild", &a.transform());
    Entity& b = scene.CreateEntity("B");
    Entity& bChild = scene.CreateEntity("BChild", &b.transform());
    Chain& first = a.Add<Chain>();
    first.destroyed = &destroyed;
    first.next = Ref<Entity>(b);
    for (Entity* e : {&aChild, &bChild, &b}) e->Add<Chain>().destroyed = &destroyed;
    const Ref<Entity> refs[] = {Ref<Entity>(a), Ref<Entity>(aChild), Ref<Entity>(b), Ref<Entity>(bChild)};
    engine.RunFrames(1, kFrame);
    scene.Destroy(a);
    engine.RunFrames(1, kFrame);
    EXPECT_EQ(destroyed, 4);
    for (const Ref<Entity>& r : refs) EXPECT_FALSE(r);
}

}  // namespace
}  // namespace vl
