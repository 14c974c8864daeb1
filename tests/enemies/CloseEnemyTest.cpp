// The shovel mercenary and the zombies as a player meets them: patrol on a leash, chase, the swing and
// the bite with their hit volumes and damage, the dodge, and the exploding zombie's fuse and blast.
#include <cmath>

#include "EnemyFixture.h"
#include "audio/Captions.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "player/movement/Rolling.h"

namespace vl::testing {
namespace {

// Steps simulated frames at 60 to the second and compares what an enemy does with hand-worked
// times, speeds and damage. Arena comes first, directly or through Bomber: it makes the player,
// floor and hub and lets the player land. Walker, or a helper built on it, then adds an enemy
// whose type and numbers are set before its first tick. RunUntil steps to the moment of interest,
// and Run steps a fixed number of frames from there.
class CloseEnemyTest : public EnemyTest {
protected:
    // A close-combat enemy `distance` metres behind the player on the z axis, turned `yaw` degrees from
    // facing away from it (180: facing the player). Behind, so the player's forward parkour sensors
    // never take a lunging enemy for a ledge to climb.
    EnemyAI& Walker(void (*type)(EnemyAI&), float distance, float yaw,
                    const std::function<void(EnemyAI&)>& tune = {}, float sight = 12.0f) {
        // At yaw 0 an enemy's own forward is +z, and the player stands at the origin, so adding
        // 180 makes a `yaw` of 0 look away. A `yaw` of 180 gives 360, facing the player; 90 gives
        // 270, facing -x.
        return Fighter(
            {0.0f, 0.0f, -distance}, yaw + 180.0f,
            [type, tune](EnemyAI& e) {
                type(e);
                e.Shovel_WalkSpeed = 3.0f;
                e.Shovel_Dash_Speed = 4.0f;
                e.Shovel_Attack_Rate = 100.0f;
                e.Shovel_Dodge_Rate = 100.0f;
                e.Zombie_WalkSpeed = 2.0f;
                e.Zombie_Attack_Rate = 100.0f;
                e.FastZombieSpeed = 6;
                // Runs last, so a test's own numbers win over the defaults above, and it may reach
                // the sensors because Fighter has made them before calling this.
                if (tune) tune(e);
            },
            sight);
    }
    // A shovel mercenary just beyond its personal space (it swings from there, so the blade stays out
    // of the view), with a striking-range and a hit volume that meet the player from there.
    EnemyAI& ShovelInReach(float attackRate) {
        // The hit volume's centre is 0.9 m ahead, so a radius of 1.3 m reaches to 2.2 m, 0.1 m
        // short of the centre of a player 2.3 m away. The usual radius of 1 m would end at 1.9 m.
        return Walker(Shovel, 2.3f, 180.0f, [attackRate](EnemyAI& t) {
            t.Shovel_Attack_Rate = attackRate;
            t.detectClose->entity().Get<SphereCollider>()->radius = 2.1f;
            t.detectAttack->entity().Get<SphereCollider>()->radius = 1.3f;
        });
    }
    float Distance(const EnemyAI& e) const {
        Vector3 d = player->transform().position() - e.transform().position();
        d.y = 0.0f;
        return d.magnitude();
    }
    // Runs frame by frame until `done` holds, at most `limit` frames; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last, so a change made by that frame still counts.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }
};

TEST_F(CloseEnemyTest, AnUnalertedWalkerHeadsHomeOnceBeyondItsLeash) {
    Arena();
    EnemyAI& e = Walker(Shovel, 10.0f, 0.0f, {}, 0.5f);
    Run(2);
    e.maxMoveDistance = 3.0f;
    e.transform().SetPosition(e.initialpos + Vector3(6.0f, 0.0f, 0.0f));
    // An expired timer makes the patrol pick a new heading on the next frame. From 6 m along +x,
    // twice the leash of 3 m, home lies along -x, which is yaw 270.
    e.movetimer = 0.0f;
    Run(1);
    EXPECT_NEAR(e.y, 270.0f, 0.01f) << "the heading points home";
    EXPECT_GE(e.movetimer, 2.0f - kFrame);
    EXPECT_LE(e.movetimer, 4.0f);
    const float before = (e.transform().position() - e.initialpos).magnitude();
    // Sixty frames are 1 s, and half of 3 m/s covers 1.5 m in that time, the most the gap can
    // shrink. The 0.5 m minimum leaves slack for the turn towards home.
    Run(60);
    const float after = (e.transform().position() - e.initialpos).magnitude();
    EXPECT_LT(after, before - 0.5f) << "patrol walks at half the chase speed, towards home";
    EXPECT_GT(after, before - 1.5f);
    EXPECT_FALSE(e.IsAlerted);
}

struct ChaseCase {
    void (*type)(EnemyAI&);
    float speed;      // m/s of the chase
    float animSpeed;  // the body's animation speed, give or take 0.3
    const char* name;
};
class ChaseTest : public CloseEnemyTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, AnAlertedWalkerTurnsToThePlayerAndClosesInAtItsSpeedThenStopsInReach) {
    Arena();
    EnemyAI& e = Walker(GetParam().type, 10.0f, 90.0f);
    Run(1);
    EXPECT_NEAR(e.anim->speed, GetParam().animSpeed, 0.3f + 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return e.IsAlerted && e.LineOfSight; }, 60));
    ASSERT_TRUE(
        RunUntil([&] { return Vector3::Dot(e.transform().forward(), Vector3(0, 0, 1)) > 0.999f; }, 90));
    const float before = Distance(e);
    Run(10);
    EXPECT_NEAR(before - Distance(e), GetParam().speed * 10.0f * kFrame, 0.02f);
    Run(400);
    EXPECT_LT(Distance(e), 2.3f);
    EXPECT_GT(Distance(e), 1.0f) << "it stops where its reach sensor meets the player";
}

INSTANTIATE_TEST_SUITE_P(Types, ChaseTest,
                         ::testing::Values(ChaseCase{Shovel, 3.0f, 1.0f, "Shovel"},
                                           ChaseCase{Zombie, 2.0f, 1.0f, "Zombie"},
                                           ChaseCase{FastZombie, 6.0f, 2.0f, "FastZombie"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseEnemyTest, AShovelSwingLungesAndItsHitVolumeIsLiveFromPointTwoToPointThreeSeconds) {
    Arena();
    EnemyAI& e = ShovelInReach(0.5f);
    ASSERT_TRUE(RunUntil([&] { return e.isAction; }, 120));
    const float swing = Time::Now();
    EXPECT_TRUE(Playing(e, "Attack"));
    EXPECT_FALSE(e.rb->isKinematic);
    EXPECT_NEAR(e.rb->velocity().magnitude(), 4.0f, 0.01f);
    EXPECT_GT(e.shovel_attackTimer, 0.5f - kFrame) << "next swing in Shovel_Attack_Rate plus up to as much";
    EXPECT_LE(e.shovel_attackTimer, 1.0f);

    Entity& volume = e.detectAttack->entity();
    // Negative means not seen yet, so each records the first change only. The volume starts
    // inactive, so a closing counts only after an opening.
    float opened = -1.0f, closed = -1.0f;
    const float health = vitals().Health;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        vitals().StopInvincible();  // so only the swing's own once-per-swing rule can stop a second hit
        if (volume.activeSelf() && opened < 0.0f) opened = Time::Now() - swing;
        if (!volume.activeSelf() && opened >= 0.0f && closed < 0.0f) closed = Time::Now() - swing;
    }
    EXPECT_NEAR(opened, 0.2f, kFrame + 1e-4f);
    EXPECT_NEAR(closed, 0.3f, kFrame + 1e-4f);
    EXPECT_FLOAT_EQ(vitals().Health, health - 40.0f) << "40 once per swing";
    EXPECT_FALSE(e.melee_once) << "the close re-arms the next swing";
}

TEST_F(CloseEnemyTest, APlayerWhoLeftTheClosedHitVolumeIsNotHitByTheNextSwing) {
    Arena();
    EnemyAI& e = ShovelInReach(0.5f);
    ASSERT_TRUE(RunUntil([&] { return e.isAction; }, 120));
    Run(40);
    const float health = vitals().Health;
    ASSERT_LT(health, 100.0f);
    // The volume closed with the player inside; the next opening finds it elsewhere.
    e.shovel_attackTimer = 0.0f;
    // With the timer at zero the next swing starts on the frame after this action ends. The player
    // is moved then, before the volume opens 0.2 s into the swing.
    ASSERT_TRUE(RunUntil([&] { return !e.isAction; }, 120));
    Run(1);
    ASSERT_TRUE(e.isAction);
    PlacePlayer(PlayerFeet() + Vector3(0.0f, 0.0f, 6.0f));
    // Half a second covers the whole opening from 0.2 to 0.3 s. At 4 m/s the lunge gains at most 2
    // m, too little to make up the 6 m.
    Run(30);
    EXPECT_GE(vitals().Health, health);
}

TEST_F(CloseEnemyTest, AShovelWhoseSightWasBlockedByAnEnemyDodgesOnTheFirstFrameItSeesAgain) {
    Arena();
    EnemyAI& e = Walker(Shovel, 4.0f, 180.0f, [](EnemyAI& t) { t.Shovel_WalkSpeed = 0.0f; });
    ASSERT_TRUE(RunUntil([&] { return e.IsAlerted && e.LineOfSight; }, 60));
    Entity& blocker = Box("Blocker", {0.0f, 1.0f, -2.0f}, {2.0f, 2.0f, 0.3f}, "enemy");
    ASSERT_TRUE(RunUntil([&] { return e.BlockedbyEnemy; }, 60));
    Run(1);
    // The dodge is due, its timer at zero, but it waits for as long as another enemy is in the
    // line of sight.
    EXPECT_FLOAT_EQ(e.dodge_timer, 0.0f);
    EXPECT_FALSE(e.isAction);
    engine.scene().DestroyNow(blocker);
    ASSERT_TRUE(RunUntil([&] { return e.LineOfSight; }, 60));
    Run(1);
    EXPECT_TRUE(e.isAction);
    EXPECT_TRUE(Playing(e, "Dodge"));
    EXPECT_NEAR(e.rb->velocity().magnitude(), 4.0f, 0.01f);
    EXPECT_GE(e.dodge_timer, 100.0f);
}

TEST_F(CloseEnemyTest, DodgesGoRightLeftAndBackAboutEquallyOften) {
    Arena();
    EnemyAI& e = Walker(Shovel, 4.0f, 180.0f, [](EnemyAI& t) {
        t.Shovel_WalkSpeed = 0.0f;
        t.Shovel_Dodge_Rate = 0.0f;
    });
    ASSERT_TRUE(RunUntil([&] { return e.IsAlerted && e.LineOfSight; }, 60));
    const Vector3 home = e.transform().position();
    int right = 0, left = 0, back = 0;
    constexpr int kDodges = 90;
    for (int n = 0; n < kDodges; ++n) {
        ASSERT_TRUE(RunUntil([&] { return e.isAction; }, 120));
        // Turned into the enemy's own axes, where x is its right and z its forward. A dodge runs
        // at 4 m/s, so 3.9 accepts one straight along an axis; a diagonal would give about 2.8 on
        // both axes, go uncounted and fail the sum below.
        const Vector3 v = Quaternion::Inverse(e.transform().rotation()) * e.rb->velocity();
        if (v.x > 3.9f)
            ++right;
        else if (v.x < -3.9f)
            ++left;
        else if (v.z < -3.9f)
            ++back;
        ASSERT_TRUE(RunUntil([&] { return !e.isAction; }, 120));
        e.transform().SetPosition(home);
    }
    EXPECT_EQ(right + left + back, kDodges);
    for (int count : {right, left, back}) {
        // Thirty are expected in each direction, and chance spreads that by about 4.5, so 16 to 44
        // allows more than three such spreads.
        EXPECT_GT(count, kDodges / 3 - 15);
        EXPECT_LT(count, kDodges / 3 + 15);
    }
}

TEST_F(CloseEnemyTest, AZombieBitesForTwentyAndNeitherTurnsNorWalksDuringItsLunge) {
    Arena();
    EnemyAI& e = Walker(Zombie, 1.6f, 180.0f, [](EnemyAI& t) { t.Zombie_Attack_Rate = 0.3f; });
    ASSERT_TRUE(RunUntil([&] { return e.isAction; }, 120));
    EXPECT_TRUE(Playing(e, "Attack"));
    EXPECT_NEAR(e.rb->velocity().magnitude(), 3.0f, 0.01f) << "the lunge";
    EXPECT_GT(e.attackTimer, 0.3f - kFrame);
    const Quaternion facing = e.transform().rotation();
    // The rate of 0.3 s runs out during the lunge, which is still on 70 frames in, and yet the
    // player loses 20 once, from 100 to 80.
    Run(40);
    EXPECT_FLOAT_EQ(vitals().Health, 80.0f);
    EXPECT_TRUE(vitals().invincible) << "through the entry with the camera shake";

    PlacePlayer(PlayerFeet() + Vector3(3.0f, 0.0f, 0.0f));
    const Vector3 where = e.transform().position();
    Run(30);
    ASSERT_TRUE(e.isAction);
    EXPECT_EQ(e.transform().rotation(), facing);
    Vector3 moved = e.transform().position() - where;
    moved.y = 0.0f;
    EXPECT_LT(moved.magnitude(), 0.3f) << "the lunge has spent itself on the player and nothing walks";
    ASSERT_TRUE(RunUntil([&] { return !e.isAction; }, 120));
    Run(20);
    EXPECT_NE(e.transform().rotation(), facing) << "after the lunge it turns again";
}

TEST_F(CloseEnemyTest, AZombieGroansEveryThreeToTenSecondsAndGruntsAtMostEveryTwoInItsWindows) {
    Arena();
    EnemyAI& e = Walker(Zombie, 10.0f, 0.0f, {}, 0.5f);
    const AudioClipPtr clip = AudioClip::Create("voice", std::vector<float>(4410, 0.0f), 1, 44100);  // 0.1 s
    auto voice = [&](const char* name) {
        AudioSource& source = Child(e.entity(), name, {}).Add<AudioSource>();
        source.SetClip(clip);
        return &source;
    };
    AudioSource* groans[] = {voice("Groan0"), voice("Groan1")};
    e.zombieIdles = {groans[0], groans[1]};
    e.zombieHit = voice("Grunt");

    std::vector<float> groaned, grunted;
    bool wasGroaning = false, wasGrunting = false;
    auto listen = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Run(1);
            const bool groaning = groans[0]->isPlaying() || groans[1]->isPlaying();
            if (groaning && !wasGroaning) groaned.push_back(Time::Now());
            wasGroaning = groaning;
            const bool grunting = e.zombieHit->isPlaying();
            if (grunting && !wasGrunting) grunted.push_back(Time::Now());
            wasGrunting = grunting;
        }
    };
    const float start = Time::Now();
    // Thirty seconds hold at least three groans even at the slowest: 5 s, then 15 s, then 25 s.
    listen(1800);
    ASSERT_GE(groaned.size(), 3u);
    EXPECT_GE(groaned[0] - start, 3.0f - kFrame);
    EXPECT_LE(groaned[0] - start, 5.0f + 2.0f * kFrame);
    for (size_t i = 1; i < groaned.size(); ++i) {
        EXPECT_GE(groaned[i] - groaned[i - 1], 3.0f - kFrame);
        EXPECT_LE(groaned[i] - groaned[i - 1], 10.0f + 2.0f * kFrame);
    }
    EXPECT_TRUE(grunted.empty()) << "no grunt outside an action window";

    // Opens a window of 3 s by hand. The first grunt falls near its start and the second 2 s
    // later; a third would be due after about 4 s, when the window has closed.
    e.Action(3.0f);
    listen(180);
    ASSERT_EQ(grunted.size(), 2u);
    EXPECT_NEAR(grunted[1] - grunted[0], 2.0f, 2.0f * kFrame);
}

// Captions on: a groan near the player is captioned with its direction, a far one is not.
TEST_F(CloseEnemyTest, AGroanNearThePlayerIsCaptionedAndAFarOneIsNot) {
    Arena();
    // The caption switch and list are reached without an object and outlive a test, so the list is
    // emptied here and the switch turned off at the end.
    Captions::SetEnabled(true);
    Captions::Clear();
    const AudioClipPtr clip = AudioClip::Create("voice", std::vector<float>(4410, 0.0f), 1, 44100);
    auto groaner = [&](float distance) -> EnemyAI& {
        EnemyAI& e = Walker(Zombie, distance, 0.0f, [](EnemyAI& z) { z.Zombie_WalkSpeed = 0.0f; }, 0.5f);
        AudioSource& source = Child(e.entity(), "Groan", {}).Add<AudioSource>();
        source.SetClip(clip);
        e.zombieIdles = {&source};
        return e;
    };
    groaner(18.0f);
    Run(330);  // past the first groan, due 3 to 5 s after the start
    EXPECT_TRUE(Captions::Current().empty()) << "a zombie 18 m away is no zombie nearby";
    groaner(10.0f);
    Run(330);
    ASSERT_EQ(Captions::Current().size(), 1u);
    EXPECT_EQ(Captions::Current()[0].text, "Zombie nearby");
    EXPECT_FALSE(Captions::Current()[0].marker.empty());
    Captions::SetEnabled(false);
}

// The starting distance of 1.5 m lies between the two conditions for a blast: inside the 2 m where
// the fuse burns, outside the 1.2 m where the sensor reports the player. A test can therefore burn
// the fuse down without setting it off.
class ExplodingZombieTest : public CloseEnemyTest {
protected:
    // An alerted exploding zombie that stays where it is, 1.5 m from the player, whose player sensor
    // reaches just 1.2 m.
    EnemyAI& Bomber() {
        Arena();
        EnemyAI& e = Walker(
            ExplodingZombie, 1.5f, 180.0f, [](EnemyAI& t) { t.Zombie_WalkSpeed = 0.0f; }, 0.7f);
        Run(1);
        e.IsAlerted = true;
        // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(RunUntil([&] { return e.LineOfSight; }, 40));
        EXPECT_FLOAT_EQ(e.attackTimer, 1.0f) << "the fuse waits for sight";
        return e;
    }
};

TEST_F(ExplodingZombieTest, TheFuseBurnsOnlyWithinTwoMetresAndAddsUpAcrossVisits) {
    EnemyAI& e = Bomber();
    Run(36);  // 0.6 s close by
    // The enemy is at z -1.5, so this is 3 m away, past the 2 m limit, and the fuse must stay at
    // 0.4 s. Back at 1.5 m, the next 30 frames take it to about -0.1 s.
    PlacePlayer({0.0f, 0.0f, 1.5f});
    Run(60);  // 1 s at 3 m: the fuse holds
    EXPECT_NEAR(e.attackTimer, 0.4f, 2.0f * kFrame);
    PlacePlayer({0.0f, 0.0f, 0.0f});
    Run(30);
    EXPECT_LT(e.attackTimer, 0.0f);
    EXPECT_EQ(blasts, 0) << "not before its sensor reports the player";
    EXPECT_FALSE(e.health->Dead);

    PlacePlayer({0.0f, 0.0f, -0.5f});
    ASSERT_TRUE(RunUntil([&] { return blasts > 0; }, 10));
    EXPECT_TRUE(e.health->Dead);
    EXPECT_FLOAT_EQ(e.health->Health, -20.0f) << "its health set to 0, then the blast's 20 on itself";
    EXPECT_TRUE(HitMarkerFlashed());
    EXPECT_FLOAT_EQ(vitals().Health, 50.0f);
    EXPECT_TRUE(player->Get<Rolling>()->RollReal) << "the player rolls backwards";
}

TEST_F(ExplodingZombieTest, TheBlastHurtsEnemiesWithinFiveMetresAndThrowsLooseBodiesUpAndOut) {
    EnemyAI& e = Bomber();
    EnemyAI& near = Fighter({4.0f, 0.0f, -1.5f}, 0.0f, Pistol, 0.1f);
    EnemyAI& far = Fighter({6.0f, 0.0f, -1.5f}, 0.0f, Pistol, 0.1f);
    Entity& crate = Box("Crate", {-2.0f, 0.5f, -1.5f}, {0.5f, 0.5f, 0.5f}, "Untagged");
    Rigidbody& loose = crate.Add<Rigidbody>();
    Run(20);
    e.Explode();
    EXPECT_EQ(blasts, 1);
    EXPECT_FLOAT_EQ(near.health->Health, 80.0f);
    EXPECT_FLOAT_EQ(far.health->Health, 100.0f);
    // Measured from the live positions because the crate was made above the floor and has dropped.
    // No frame runs between the blast and this check, so gravity has not yet changed the velocity.
    const Vector3 out = (crate.transform().position() - e.transform().position()).normalized();
    EXPECT_EQ(loose.velocity(), Vector3::up() * 5.0f + out * 5.0f);
    EXPECT_FLOAT_EQ(vitals().Health, 50.0f);
}

TEST_F(ExplodingZombieTest, AnExplodingZombieKilledByThePlayerBlowsUpWhereItFalls) {
    EnemyAI& e = Bomber();
    // With 20 health and 2.5 m from the first, the neighbour dies from the blast's damage of 20.
    EnemyAI& other = Walker(
        ExplodingZombie, 4.0f, 0.0f, [](EnemyAI& t) { t.ZombieExplosionHP = 20; }, 0.1f);
    Run(20);
    e.health->GetDamage(100.0f);
    EXPECT_EQ(blasts, 2) << "the blast kills the neighbour, which blows up in turn";
    EXPECT_TRUE(other.health->Dead);
    EXPECT_FLOAT_EQ(vitals().Health, 50.0f) << "the second blast finds the player invincible";
}

}  // namespace
}  // namespace vl::testing
