// The grenade family as a thrower meets it: what makes each kind go off, what its blast or fire does
// to enemies, bodies, the player and a helicopter's hull, and when an item is gone.
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "player/combat/projectiles/ProjectileFixture.h"

namespace vl::testing {
namespace {

// Drops and throws the grenade kinds at tagged and untagged surfaces, then checks what goes off,
// who is hurt and when the item disappears. A test picks a kind by a pointer to one of Grenade's
// bool members, steps frames until the item is gone or has settled, and counts the blast or needle
// entities it left. Damage is read from recording components, whose lists show both the amount and
// the number of hits. Values needed after the explosion are copied beforehand, because the grenade
// is destroyed by then.
constexpr const char* kNeedle = "TestNeedle";

// Keeps the damage amounts in order of arrival, so a test can tell one hit from several.
class TestHull : public HullDamageEntry {
    VL_COMPONENT(TestHull)
public:
    void GetDamage(float damage) override { taken.push_back(damage); }
    std::vector<float> taken;
};

class GrenadeTest : public ProjectileTest {
protected:
    // The empty template lets a released needle be counted as a bare entity.
    GrenadeTest() { Templates::Register(kNeedle, [](Entity&) {}); }
};

// The parameter is a pointer to the bool member that selects the kind, so one test body serves
// several kinds.
class FuseTest : public GrenadeTest, public ::testing::WithParamInterface<bool Grenade::*> {};

TEST_P(FuseTest, OnAnUntaggedFloorItNeverGoesOffAndIsGoneTenSecondsAfterItsFirstTick) {
    Floor();
    Grenade& g = Item(GetParam(), {0.0f, 0.5f, 0.0f});
    // Given to both kinds, so a needle released by mistake would be counted as well.
    g.needle = kNeedle;
    const Ref<Entity> item = g.entity();
    Run(static_cast<int>(9.9f * kSecond));
    EXPECT_TRUE(Alive(item)) << "it bounced and rested on scenery that is not a wall";
    EXPECT_LT(item->transform().position().y, 0.2f);
    Run(static_cast<int>(0.2f * kSecond));
    EXPECT_FALSE(Alive(item));
    EXPECT_EQ(Count(kBlast) + Count(kNeedle), 0);
    EXPECT_FALSE(Played("explosion"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FuseTest, ::testing::Values(&Grenade::PipeBomb, &Grenade::NailBomb));

// At a low frame rate several physics steps run in one frame: the item goes off once all the same.
class BlastTest : public GrenadeTest, public ::testing::WithParamInterface<float> {};

TEST_P(BlastTest, OnAWallAGrenadeHurtsEnemiesWithinSixOnceAndThrowsBodiesUpAndOut) {
    // The ground's top face is at y = 0, and its Wall tag is what sets the grenade off on touching
    // it.
    Box("Ground", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f}, "Wall");
    TestEnemyHealth& near = EnemyAt("Near", {3.0f, 0.9f, 0.0f});
    TestEnemyHealth& far = EnemyAt("Far", {0.0f, 0.9f, 7.0f});  // its nearest side 6.7 m away
    Rigidbody& crate = Crate("Crate", {-2.0f, 0.2f, 0.0f});
    Grenade& g = Item(&Grenade::PipeBomb, {0.0f, 0.6f, 0.0f});
    // Both powers are read now because g refers to a destroyed component once the item has gone
    // off.
    const float up = g.up_power;
    const float power = g.power;
    const Ref<Entity> item = g.entity();
    // Frames are stepped by hand to set their length: at 1/15 s and a physics step of 0.02 s,
    // three or four steps share a frame. Stopping as soon as the item is gone leaves the crate's
    // velocity as fresh as possible.
    for (int i = 0; i < 60 && Alive(item); ++i) engine.RunFrames(1, GetParam());
    ASSERT_FALSE(Alive(item));

    EXPECT_EQ(near.taken, std::vector<float>{20.0f});
    EXPECT_TRUE(far.taken.empty());
    ASSERT_EQ(Count(kBlast), 1);
    // The item itself is gone, so the blast it left gives the exact centre for the expected push.
    const Vector3 centre = Scene::Find(kBlast)->transform().position();  // where the item went off
    EXPECT_LT(centre.y, 0.2f);
    EXPECT_TRUE(Played("explosion"));
    const Vector3 out = (Vector3(-2.0f, 0.2f, 0.0f) - centre).normalized();  // the crate at rest
    const Vector3 expected = Vector3::up() * up + out * power;
    const Vector3 v = crate.velocity();
    EXPECT_NEAR(v.x, expected.x, 0.3f);
    EXPECT_NEAR(v.z, expected.z, 0.3f);
    // Steps later in the same frame may have taken a little of it by gravity.
    EXPECT_LE(v.y, expected.y + 0.1f);
    // The allowance for gravity is one whole frame: about 0.16 m/s at 1/60 s and 0.65 m/s at 1/15
    // s.
    EXPECT_GE(v.y, expected.y - 9.81f * GetParam() - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, BlastTest, ::testing::Values(1.0f / 60.0f, 1.0f / 15.0f));

TEST_F(GrenadeTest, ThePlayerCaughtInABlastIsThrownTwoAndAHalfTimesAsHighAndThreeTimesAsFar) {
    SpawnPlayer();
    Floor();
    // The slab at x = 3 lies midway between the player at 0 and the crate at 6, so both get the
    // same outward push, mirrored in x, and the crate's velocity serves as the measure for the
    // player's.
    Box("Slab", {3.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f}, "Wall");
    Rigidbody& crate = Crate("Crate", {6.0f, 1.0f, 0.0f});  // the player's capsule centre, mirrored
    // Its top at y = 0.8 holds the crate up at the height of the player's centre; being untagged,
    // it does not act as a wall.
    Box("Stand", {6.0f, 0.4f, 0.0f}, {0.4f, 0.8f, 0.4f}, "Untagged");
    Run(30);
    const Ref<Entity> item = Item(&Grenade::PipeBomb, {3.0f, 0.5f, 0.0f}).entity();
    ASSERT_GE(RunUntil([&] { return !Alive(item); }, 60), 0);
    const Vector3 crateV = crate.velocity();
    const Vector3 playerV = body().velocity();
    EXPECT_GT(crateV.x, 5.0f);
    EXPECT_NEAR(playerV.x, -3.0f * crateV.x, 1.0f);
    // Up: 2.5 × up_power plus three times the crate's outward share of it.
    EXPECT_NEAR(playerV.y, 2.5f * 5.0f + 3.0f * (crateV.y - 5.0f), 1.0f);
}

TEST_F(GrenadeTest, ARocketThatSlowsBelowOneAgainstAnUntaggedSurfaceGoesOff) {
    Floor();
    TestEnemyHealth& enemy = EnemyAt("Enemy", {2.0f, 0.9f, 0.0f});
    const Ref<Entity> item = Item(&Grenade::RPG, {0.0f, 0.5f, 0.0f}).entity();
    const int frames = RunUntil([&] { return !Alive(item); }, 120);
    ASSERT_GE(frames, 0);
    EXPECT_GT(frames, 15) << "it landed at about 3 m/s and went off only once it had slowed";
    // A rocket deals 50 where the pipe bomb deals 20, so the amount also confirms the kind.
    EXPECT_EQ(enemy.taken, std::vector<float>{50.0f});
    EXPECT_EQ(Count(kBlast), 1);
}

TEST_F(GrenadeTest, ARocketGoesOffOnAnEnemyAndHurtsAHelicopterByItsWallsScaledByTheMultiplier) {
    engine.scene().CreateEntity("Timemanager").Add<Timemanager>().Damage_Multiplier = 1.5f;
    Rigidbody* flying = nullptr;
    TestEnemyHealth& enemy = EnemyAt("Enemy", {0.0f, 10.0f, 5.0f});
    Entity& heli = engine.scene().CreateEntity("Helicopter");
    TestHull& hull = heli.Add<TestHull>();
    // The box spans x = 2 to 4 and the rocket flies along x = 0, so the hull is reached by the
    // blast and not by a direct hit. TestHull is on the parent, so the damage must be passed up
    // from the wall.
    Box("Hull", {3.0f, 10.0f, 5.0f}, {2.0f, 2.0f, 3.0f}, "Wall").transform().SetParent(&heli.transform(), true);
    Grenade& rocket = Item(&Grenade::RPG, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 20.0f});
    flying = rocket.rb.Get();
    // Without gravity it holds y = 10 and covers the 5 m to the enemy at 20 m/s in about 0.25 s,
    // within the 30 frames allowed.
    flying->useGravity = false;
    const Ref<Entity> item = rocket.entity();
    ASSERT_GE(RunUntil([&] { return !Alive(item); }, 30), 0);
    EXPECT_EQ(enemy.taken, std::vector<float>{50.0f});
    // The multiplier of 1.5 turns 100 into 150 here, while the enemy's 50 above is left unscaled.
    EXPECT_EQ(hull.taken, std::vector<float>{150.0f});
}

TEST_F(GrenadeTest, ANailBombOnAWallReleasesItsNeedlesWhereItIs) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, "Wall");
    Grenade& g = Item(&Grenade::NailBomb, {1.0f, 0.4f, 0.0f});
    g.needle = kNeedle;
    const Ref<Entity> item = g.entity();
    ASSERT_GE(RunUntil([&] { return !Alive(item); }, 60), 0);
    ASSERT_EQ(Count(kNeedle), 1);
    EXPECT_LT(Vector3::Distance(Scene::Find(kNeedle)->transform().position(), {1.0f, 0.1f, 0.0f}), 0.3f);
    // A nail bomb leaves needles in place of a blast.
    EXPECT_EQ(Count(kBlast), 0);
}

TEST_F(GrenadeTest, AMolotovSettlesIntoAFireThatBurnsNearbyEnemiesFiveTimesOnceASecond) {
    Floor();
    TestEnemyHealth& near = EnemyAt("Near", {2.0f, 0.9f, 3.0f});
    TestEnemyHealth& far = EnemyAt("Far", {0.0f, 0.9f, 12.0f});
    Grenade& g = Item(&Grenade::Molotov, {-2.0f, 0.5f, 0.0f}, {3.0f, 2.0f, 0.0f});
    // The tilt gives the later check for an upright rotation something to correct.
    g.entity().transform().SetEulerAngles({30.0f, 40.0f, 0.0f});
    Entity& bottle = engine.scene().CreateEntity("Bottle", &g.transform());
    Entity& fire = engine.scene().CreateEntity("Fire", &g.transform());
    // The fire starts switched off, so finding it active later means the grenade lit it on
    // settling.
    fire.SetActive(false);
    g.GFX = bottle;
    g.Fire = fire;
    const Ref<Entity> item = g.entity();

    // Hiding the bottle is the sign that it has settled, and frame 0 of the tick count below is
    // this frame.
    const int settled = RunUntil([&] { return !bottle.activeSelf(); }, 180);
    ASSERT_GT(settled, 10) << "it flew and slid before it settled";
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_TRUE(g.rb->isKinematic);
    EXPECT_LT(Quaternion::Angle(g.transform().rotation(), Quaternion::identity()), 0.01f);
    EXPECT_TRUE(Played("glass"));
    EXPECT_EQ(near.taken.size(), 1u) << "the first tick comes on the frame it settles";

    // Starts with frame 0 for the tick that has already happened on settling.
    std::vector<int> tickFrames{0};
    for (int frame = 1; frame <= static_cast<int>(6.9f * kSecond); ++frame) {
        const size_t before = near.taken.size();
        Run(1);
        if (near.taken.size() != before) tickFrames.push_back(frame);
    }
    // Five entries of 5. They fall about 0, 1, 2, 3 and 4 s after settling, so the burning ends
    // well before the item is removed at 7 s.
    EXPECT_EQ(near.taken, std::vector<float>(5, 5.0f));
    ASSERT_EQ(tickFrames.size(), 5u);
    for (size_t i = 1; i < tickFrames.size(); ++i) EXPECT_NEAR(tickFrames[i] - tickFrames[i - 1], 60, 1);
    EXPECT_TRUE(far.taken.empty());
    EXPECT_TRUE(Alive(item));
    Run(static_cast<int>(0.2f * kSecond));
    EXPECT_FALSE(Alive(item)) << "gone 7 s after settling, not 10 s after the throw";
}

TEST_F(GrenadeTest, AMolotovThatSettlesLateStillBurnsForSevenSeconds) {
    Grenade& g = Item(&Grenade::Molotov, {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // Without gravity it keeps drifting at 1 m/s and cannot settle until the test stops it.
    g.rb->useGravity = false;
    const Ref<Entity> item = g.entity();
    Run(static_cast<int>(5.0f * kSecond));
    g.rb->SetVelocity(Vector3::zero());
    Run(2);
    ASSERT_TRUE(g.rb->isKinematic);
    // This ends about 11.9 s after the throw, well past the ten seconds at which an unsettled item
    // would go.
    Run(static_cast<int>(6.9f * kSecond));
    EXPECT_TRUE(Alive(item)) << "the removal planned at the throw no longer holds";
    Run(static_cast<int>(0.2f * kSecond));
    EXPECT_FALSE(Alive(item));
}

TEST_F(GrenadeTest, TwoHundredItemsDestroyedMidFlightInOneFrameLeaveNothingScheduledBehind) {
    for (int i = 0; i < 200; ++i) {
        bool Grenade::*kinds[] = {&Grenade::PipeBomb, &Grenade::Molotov, &Grenade::RPG, &Grenade::NailBomb};
        // A grid of 20 by 10 items one metre apart, high up and thrown upwards, so nothing is hit
        // before they are destroyed.
        Grenade& g = Item(kinds[i % 4], {static_cast<float>(i % 20), 50.0f, static_cast<float>(i / 20)},
                          {0.0f, 5.0f, 3.0f});
        g.needle = kNeedle;
    }
    Run(5);  // every item has scheduled its removal and is in the air
    // Capture begins before the destruction, so a message from a timer that outlives its item
    // would be recorded.
    LogCapture log;
    // The items are gathered first, so the scene's list of roots is not walked while entities are
    // being destroyed.
    std::vector<Entity*> items;
    for (Entity* e : engine.scene().roots())
        if (e->name() == "Item") items.push_back(e);
    ASSERT_EQ(items.size(), 200u);
    for (Entity* e : items) engine.scene().Destroy(*e);
    Run(1);
    EXPECT_EQ(Count("Item"), 0);
    // Eleven seconds run past the ten-second removal that the items had scheduled.
    Run(static_cast<int>(11.0f * kSecond));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(Count(kBlast) + Count(kNeedle), 0);
}

}  // namespace
}  // namespace vl::testing
