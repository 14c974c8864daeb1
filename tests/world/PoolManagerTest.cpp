// The object pool in a scene of its own: a bullet template with a body, a throwable marker and a trail.
#include "world/PoolManagerTest.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "player/combat/Throwables.h"
#include "world/PoolManager.h"
#include "world/PoolObject.h"

namespace vl {
namespace {

// A scene holding nothing but a PoolManager lets the tests watch copies go round. The fixture
// registers two templates, a bullet with the parts that the pool resets and a flash with none, and
// each test creates the pools it needs before asking for copies. Most expectations compare against
// the order of the queue as it stood before the first hand-out. The last test fills the pools
// through the scene's configured filler instead.
constexpr float kFrame = 0.02f;

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        engine.templates().Register("Bullet", [](Entity& e) {
            Rigidbody& rb = e.Add<Rigidbody>();
            // Without gravity a velocity set by the pool or a test stays as it was, so it can be
            // compared exactly.
            rb.useGravity = false;
            e.Add<Throwables>();
            // At 5 m/s a bullet covers 0.1 m in a 0.02 s frame, ten times this spacing, so a short
            // flight is sure to leave a trail.
            e.Add<TrailRenderer>().minVertexDistance = 0.01f;
            e.Add<PoolObject>();
        });
        engine.templates().Register("Flash", [](Entity&) {});
        // The builder runs inside LoadNow and sets the pool member, which is null until then.
        engine.sceneRegistry().Register("PoolScene", 70, [this](Scene& scene) {
            pool = &scene.CreateEntity("Pools").Add<PoolManager>();
        });
        EXPECT_TRUE(engine.LoadNow("PoolScene"));
    }
    [[nodiscard]] std::deque<PoolManager::ObjectInstance>& Queue(const char* name) {
        // Unlike operator[], at() throws for a name without a pool instead of quietly adding an
        // empty one.
        return pool->poolDictionary.at(name);
    }

    Engine engine;
    PoolManager* pool = nullptr;
};

TEST_F(PoolTest, APoolIsAFixedSetOfInactiveCopiesUnderItsHolder) {
    pool->CreatePool("Bullet", 3);
    pool->CreatePool("Bullet", 7);
    ASSERT_EQ(Queue("Bullet").size(), 3u) << "the second call keeps the first pool";
    const Entity* holder = engine.scene().FindEntity("Bullet pool");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().parent(), &pool->transform());
    EXPECT_EQ(holder->transform().children().size(), 3u);
    for (const PoolManager::ObjectInstance& copy : Queue("Bullet")) {
        EXPECT_FALSE(copy.gameObject->activeSelf());
        EXPECT_TRUE(copy.hasthrowable);
        EXPECT_TRUE(copy.hasobjectreuse);
    }
    pool->CreatePool("Flash", 1);
    EXPECT_FALSE(Queue("Flash").front().hasthrowable);
    EXPECT_FALSE(Queue("Flash").front().hasobjectreuse);
}

TEST_F(PoolTest, CopiesAreHandedOutInAFixedCycle) {
    pool->CreatePool("Bullet", 3);
    std::vector<Entity*> order;
    for (const PoolManager::ObjectInstance& copy : Queue("Bullet")) order.push_back(copy.gameObject.Get());
    std::vector<Entity*> handed;
    // Four requests on three copies: the fourth gets the first copy again although it is still
    // active, because the pool neither grows nor refuses.
    for (int i = 0; i < 4; ++i) {
        const Vector3 at{static_cast<float>(i), 2.0f, 0.0f};
        Entity* copy = pool->ReuseObject("Bullet", at, Quaternion::Euler(0.0f, 90.0f, 0.0f), 0.0f, 10.0f);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().position(), at);
        // A yaw of 90 degrees turns the forward axis from +z to +x.
        EXPECT_NEAR(copy->transform().forward().x, 1.0f, 1e-5f);
        handed.push_back(copy);
    }
    EXPECT_EQ(handed, (std::vector<Entity*>{order[0], order[1], order[2], order[0]}));
    EXPECT_EQ(Queue("Bullet").size(), 3u);
}

// A user that takes no copy in use may look at the next one, pass over it, or turn the cycle back to
// the copies it handed out last; the order of the cycle never changes.
TEST_F(PoolTest, TheCycleCanBePeekedSkippedAndTurnedBackInItsOwnOrder) {
    pool->CreatePool("Bullet", 4);
    std::vector<Entity*> c;
    for (const PoolManager::ObjectInstance& copy : Queue("Bullet")) c.push_back(copy.gameObject.Get());
    auto take = [&] { return pool->ReuseObject("Bullet", {}, Quaternion::identity(), 0.0f, 0.0f); };
    EXPECT_EQ(pool->Next("Bullet"), c[0]);
    EXPECT_EQ(take(), c[0]);
    // Skip moves the cycle on by one without activating the copy, so the next request gets c[2].
    pool->Skip("Bullet");
    EXPECT_FALSE(c[1]->activeSelf()) << "passed over, not handed out";
    EXPECT_EQ(take(), c[2]);
    pool->Rewind("Bullet", 2);  // back over the hand-out of c[2] and the skip of c[1]
    EXPECT_EQ(take(), c[1]);
    EXPECT_EQ(take(), c[2]);
    EXPECT_EQ(take(), c[3]);
    EXPECT_EQ(take(), c[0]);
    // The next copy is c[1], and a whole turn of four leads back to it. Going back 99 uncapped
    // would be 24 turns and three copies, ending at c[2].
    pool->Rewind("Bullet", 99);  // at most a whole turn
    EXPECT_EQ(pool->Next("Bullet"), c[1]);
    EXPECT_EQ(pool->Size("Bullet"), 4);
    EXPECT_EQ(pool->Next("Flash"), nullptr);
    EXPECT_EQ(pool->Size("Flash"), 0);
    pool->Skip("Flash");
    pool->Rewind("Flash", 1);  // no pool: nothing happens
}

TEST_F(PoolTest, ASpeedLaunchesTheCopyAlongItsForwardAndZeroLeavesItsVelocity) {
    pool->CreatePool("Bullet", 1);
    Entity* copy = pool->ReuseObject("Bullet", {}, Quaternion::Euler(0.0f, 90.0f, 0.0f), 20.0f, 0.0f);
    ASSERT_NE(copy, nullptr);
    Rigidbody& rb = *copy->Get<Rigidbody>();
    EXPECT_NEAR((rb.velocity() - Vector3(20.0f, 0.0f, 0.0f)).magnitude(), 0.0f, 1e-4f);
    rb.SetVelocity({0.0f, 3.0f, 0.0f});
    // The pool has one copy, so this is the same body, and a launch speed of zero must not
    // overwrite the velocity just set.
    pool->ReuseObject("Bullet", {}, Quaternion::identity(), 0.0f, 0.0f);
    EXPECT_EQ(rb.velocity(), Vector3(0.0f, 3.0f, 0.0f));
}

// A copy taken again while still in flight loses its stuck mark and the streak of its last flight.
TEST_F(PoolTest, AReusedCopyIsReset) {
    pool->CreatePool("Bullet", 1);
    Entity* copy = pool->ReuseObject("Bullet", {}, Quaternion::identity(), 5.0f, 0.0f);
    // Ten frames are 0.2 s, a flight of about 1 m. The check for trail points below makes sure
    // there is a streak to lose.
    engine.RunFrames(10, kFrame);
    TrailRenderer& trail = *copy->Get<TrailRenderer>();
    ASSERT_GT(trail.pointCount(), 1);
    copy->Get<Throwables>()->stuck = true;
    pool->ReuseObject("Bullet", {0.0f, 5.0f, 0.0f}, Quaternion::identity(), 5.0f, 0.0f);
    // No frame has run since the hand-out, so the reset must happen within ReuseObject itself.
    EXPECT_EQ(trail.pointCount(), 0);
    EXPECT_FALSE(copy->Get<Throwables>()->stuck);
}

TEST_F(PoolTest, ATemplateWithoutAPoolGivesNothing) {
    LogCapture log;
    EXPECT_EQ(pool->ReuseObject("Bullet", {}, Quaternion::identity(), 1.0f, 0.0f), nullptr);
    pool->CreatePool("NoSuchTemplate", 4);
    EXPECT_TRUE(pool->poolDictionary.empty());
    // One line for both calls above: of the request without a pool and the pool of an unknown
    // template, just one is logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    pool->CreatePool("Flash", 0);
    EXPECT_EQ(pool->ReuseObject("Flash", {}, Quaternion::identity(), 1.0f, 0.0f), nullptr) << "an empty pool";
}

TEST_F(PoolTest, ThePoolFillerMakesEachConfiguredPoolOfTheSceneInstance) {
    EXPECT_EQ(PoolManager::instance(), pool);
    Entity& filler = engine.scene().CreateEntity("Filler");
    // The batch holds back the filler's start until EndBatch, so it sees the names and numbers
    // assigned in between. Outside a batch it would start with its fields not yet set.
    engine.scene().BeginBatch();
    PoolManagerTest& test = filler.Add<PoolManagerTest>();
    test.BulletPistol = "Bullet";
    test.bulletpistolnumber = 4;
    test.Muzzleflash = "Flash";
    test.muzzleflashnumber = 2;
    test.BulletSniper = "Bullet";  // the same template again: the first pool stays
    test.bulletsnipernumber = 9;
    engine.scene().EndBatch();
    EXPECT_EQ(Queue("Bullet").size(), 4u);
    EXPECT_EQ(Queue("Flash").size(), 2u);
    // Three settings make two pools, as the sniper's entry names the template that the pistol's
    // entry has already used.
    EXPECT_EQ(pool->poolDictionary.size(), 2u);
}

}  // namespace
}  // namespace vl
