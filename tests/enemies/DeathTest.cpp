// Death: the body turns into a ragdoll that falls and rests on its joints and is gone 4 s later; the
// kill is counted for the director and drops money by the rules of each kind of enemy.
#include "enemies/EnemyFixture.h"

namespace vl::testing {
namespace {

// Kills enemies with a single call and checks the outcome, mostly in the same frame, before the
// ragdoll moves. World makes the player at the origin, the floor and the hub, with a director
// unless told otherwise; Enemy then builds a bare enemy whose kind a test picks by setting a flag.
// The kind, and the director's day where a zombie's drop matters, are set before the killing call
// because counters and money are settled inside it. GetDamage leads to those, while Die leads to
// the ragdoll without them.
class DeathTest : public EnemyTest {};

TEST_F(DeathTest, ADeadEnemyFallsAsARagdollRestsOnItsJointsAndIsGoneFourSecondsLater) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    // A Ref turns false once its entity is destroyed. The raw pointers in e are not usable after
    // that, so the end of the test looks at this alone.
    const Ref<Entity> root = e.root;
    Run(10);
    // Head at 1.75 m less hips at 1 m gives 0.75 m, which the neck joint must hold within 0.05 m
    // after the fall.
    const float neckLength = (e.head->transform().position() - e.hips->transform().position()).magnitude();
    e.health->GetDamage(1000.0f);
    EXPECT_FALSE(e.ai->enabled());
    EXPECT_FALSE(e.model->enabled());
    EXPECT_FALSE(e.capsule->enabled());
    EXPECT_TRUE(e.body->isKinematic);
    for (Rigidbody* bone : {e.hips, e.head, e.leg}) EXPECT_FALSE(bone->isKinematic);

    Run(180);                                           // 3 s
    EXPECT_LT(e.hips->transform().position().y, 0.5f);  // fell from 1 m
    EXPECT_GT(e.hips->transform().position().y, 0.0f);  // onto the floor, not through it
    for (Rigidbody* bone : {e.hips, e.head, e.leg}) EXPECT_LT(bone->velocity().magnitude(), 0.1f);
    EXPECT_TRUE(e.neck->IsConnected());
    EXPECT_TRUE(e.knee->IsConnected());
    EXPECT_NEAR((e.head->transform().position() - e.hips->transform().position()).magnitude(), neckLength,
                0.05f);

    // Frames 230 and 250 after the kill lie on either side of the removal at 240, which is 4 s.
    Run(50);  // 3.83 s
    EXPECT_TRUE(root);
    Run(20);  // 4.17 s
    EXPECT_FALSE(root);
}

struct KillCase {
    float playerDistance;  // m from the mercenary when it dies; its look range is 10
    // 1 when the player is beyond the look range, as at 20 m, and 0 when within it, as at 5 m.
    int unsuspected;
};
class MercenaryKillTest : public DeathTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(MercenaryKillTest, AMercenaryKillIsCountedAlertsItsNeighboursAndDropsMoneyAhead) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, GetParam().playerDistance});
    e.ai->RifleEnemy = true;
    e.ai->StopLookDistance = 10.0f;
    // A sensor of 0.5 m cannot reach the player, so an alert on this one, 4 m to the side, comes
    // from the kill.
    EnemyParts neighbour = Enemy({4.0f, 0.0f, GetParam().playerDistance}, 0.5f, "Neighbour");
    Run(10);
    ASSERT_FALSE(neighbour.ai->IsAlerted);
    e.health->GetDamage(1000.0f);
    EXPECT_EQ(director->enemies_unsuspected_killed, GetParam().unsuspected);
    EXPECT_EQ(director->enemies_sus_killed, 1);
    EXPECT_EQ(e.ai->dead, GetParam().unsuspected == 1);
    ASSERT_EQ(director->mercDrops.size(), 1u);
    // The enemy faces +z, so the drop lies 0.2 m in front of its feet: at z 20.2 for a player
    // distance of 20.
    EXPECT_NEAR((director->mercDrops[0] - Vector3(0.0f, 0.0f, GetParam().playerDistance + 0.2f)).magnitude(),
                0.0f, 1e-4f);
    EXPECT_TRUE(neighbour.ai->IsAlerted);
    e.health->GetDamage(10.0f);  // the corpse: counted once
    EXPECT_EQ(director->enemies_sus_killed, 1);
    EXPECT_EQ(director->enemies_unsuspected_killed, GetParam().unsuspected);
}
INSTANTIATE_TEST_SUITE_P(Distances, MercenaryKillTest,
                         ::testing::Values(KillCase{20.0f, 1}, KillCase{5.0f, 0}));

struct DropCase {
    // False leaves the hub without one; day is then not applied and the drops must fall in the
    // daytime band.
    bool director;
    bool day;
    int minimum;  // of 40 zombies
    int maximum;
};
class ZombieDropTest : public DeathTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ZombieDropTest, AtNightEveryZombieDropsMoneyAndByDayAboutHalf) {
    World(GetParam().director);
    if (director != nullptr) director->day = GetParam().day;
    Random::SetSeed(42);
    std::vector<EnemyParts> zombies;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 5; ++column) {
            // Five columns 4 m apart and eight rows 3 m apart: the first stands at x -8, z 3 and
            // the last at x 8, z 24.
            const Vector3 feet(-8.0f + 4.0f * static_cast<float>(column), 0.0f,
                               3.0f + 3.0f * static_cast<float>(row));
            EnemyParts z = Enemy(feet, 0.5f, "Zombie");
            z.ai->ZombieEnemy = true;
            zombies.push_back(z);
        }
    Run(10);
    for (EnemyParts& z : zombies) z.health->GetDamage(1000.0f);
    std::vector<TestMoneyDrop*> drops;
    Scene::FindAll(drops);
    EXPECT_GE(static_cast<int>(drops.size()), GetParam().minimum);
    EXPECT_LE(static_cast<int>(drops.size()), GetParam().maximum);
    for (TestMoneyDrop* drop : drops) {
        ASSERT_EQ(drop->amounts.size(), 1u);
        EXPECT_GE(drop->amounts[0], 20);
        EXPECT_LE(drop->amounts[0], 29);
    }
    if (director != nullptr) {
        EXPECT_EQ(director->enemies_sus_killed, 0);
        EXPECT_TRUE(director->mercDrops.empty());
    }
}
// Seeded: by day the same 40 draws give the same count on every run, near half.
INSTANTIATE_TEST_SUITE_P(Clock, ZombieDropTest,
                         ::testing::Values(DropCase{true, false, 40, 40}, DropCase{true, true, 12, 28},
                                           DropCase{false, true, 12, 28}));

TEST_F(DeathTest, ZombieMoneyIsWorthTwentyToTwentyNineAndLandsTurnedAtRandom) {
    World();
    director->day = false;
    std::vector<int> seen(10, 0);
    std::vector<EnemyParts> zombies;
    for (int i = 0; i < 60; ++i) {
        EnemyParts z = Enemy({-9.0f + 0.3f * static_cast<float>(i), 0.0f, 8.0f}, 0.5f, "Zombie");
        z.ai->FastZombieEnemy = true;
        zombies.push_back(z);
    }
    Run(10);
    for (EnemyParts& z : zombies) z.health->GetDamage(1000.0f);
    std::vector<TestMoneyDrop*> drops;
    Scene::FindAll(drops);
    ASSERT_EQ(drops.size(), 60u);
    int turned = 0;
    for (TestMoneyDrop* drop : drops) {
        // Ten slots for 20 to 29, so an amount of 27 counts in slot 7. The at call throws if a
        // pickup was never given an amount.
        ++seen[static_cast<size_t>(drop->amounts.at(0) - 20)];
        if (Quaternion::Angle(drop->transform().rotation(), Quaternion::identity()) > 1.0f) ++turned;
    }
    for (int count : seen) EXPECT_GT(count, 0);  // every amount from 20 to 29 comes up
    EXPECT_GE(turned, 58);
}

TEST_F(DeathTest, AnExplodingZombieKilledByThePlayerBlowsUpWhereItFalls) {
    World();
    director->day = false;
    EnemyParts bomber = Enemy({0.0f, 0.0f, 12.0f}, 0.5f, "Bomber");
    bomber.ai->ZombieExplosionEnemy = true;
    EnemyParts near = Enemy({3.0f, 0.0f, 12.0f}, 0.5f, "Near");
    EnemyParts far = Enemy({-6.0f, 0.0f, 12.0f}, 0.5f, "Far");
    Run(10);
    bomber.health->GetDamage(1000.0f);
    EXPECT_TRUE(bomber.health->Dead);
    // Enemy names no blast template, so the blast is seen through the damage: 20 to the enemy 3 m
    // away and none at 6 m.
    EXPECT_FLOAT_EQ(near.health->Health, 80.0f);
    EXPECT_FLOAT_EQ(far.health->Health, 100.0f);
    std::vector<TestMoneyDrop*> drops;
    Scene::FindAll(drops);
    EXPECT_EQ(drops.size(), 1u);  // a zombie's drop at night, blast or not
    EXPECT_EQ(director->enemies_sus_killed, 0);
}

TEST_F(DeathTest, ADeadGunnerNeitherActsNorAimsEvenWhenNothingSwitchesItsBehaviourOff) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    e.ai->PistolEnemy = true;
    // Death no longer switches the behaviour off, so it keeps ticking and must hold still by
    // itself. The player is behind it, so aiming would turn it visibly.
    e.health->toDisable = nullptr;
    Run(2);
    e.ai->IsAlerted = true;
    e.health->GetDamage(1000.0f);
    const Quaternion facing = e.content->transform().rotation();
    const float timer = e.ai->shoot_timer;
    Run(30);
    EXPECT_LT(Quaternion::Angle(e.content->transform().rotation(), facing), 0.01f);
    EXPECT_FLOAT_EQ(e.ai->shoot_timer, timer);
}

TEST_F(DeathTest, DieAndAFallKillWithoutCountersOrDrops) {
    World();
    // At night a zombie killed by damage does drop money, so finding none shows that Die takes
    // another path.
    director->day = false;
    EnemyParts merc = Enemy({-3.0f, 0.0f, 10.0f});
    merc.ai->MeleeEnemy = true;
    EnemyParts zombie = Enemy({3.0f, 0.0f, 10.0f}, 0.5f, "Zombie");
    zombie.ai->ZombieEnemy = true;
    Run(10);
    merc.health->Die();
    zombie.health->Die();
    EXPECT_TRUE(merc.health->Dead);
    EXPECT_TRUE(zombie.health->Dead);
    EXPECT_FALSE(merc.hips->isKinematic);
    EXPECT_EQ(director->enemies_sus_killed, 0);
    EXPECT_TRUE(director->mercDrops.empty());
    std::vector<TestMoneyDrop*> drops;
    Scene::FindAll(drops);
    EXPECT_TRUE(drops.empty());
}

TEST_F(DeathTest, WithoutADirectorAMercenaryCountsNothingAndDropsNothing) {
    World(false);
    EnemyParts e = Enemy({0.0f, 0.0f, 20.0f});
    e.ai->PistolEnemy = true;
    // The player is 20 m away, beyond this range, which makes it an unsuspected kill and sets
    // dead.
    e.ai->StopLookDistance = 10.0f;
    Run(10);
    e.health->GetDamage(1000.0f);
    EXPECT_TRUE(e.health->Dead);
    EXPECT_TRUE(e.ai->dead);  // the latch still holds, with nobody to tell
    Run(300);
    EXPECT_EQ(Scene::Find<EnemyAI>(true), nullptr);
}

}  // namespace
}  // namespace vl::testing
