// Damage an enemy takes: the health it loses, the one-frame signals its behaviour reacts to, the
// half-health signal once per life, death once, and the hit marker on every hit.
#include "enemies/EnemyFixture.h"

namespace vl::testing {
namespace {

class HealthTest : public EnemyTest {
protected:
    // A pistol mercenary of 100 health, past the moment it takes its half-health reference.
    EnemyParts Mercenary(const Vector3& feet = {0.0f, 0.0f, 10.0f}) {
        EnemyParts e = Enemy(feet);
        e.ai->PistolEnemy = true;
        e.ai->pistol_HP = 100;
        return e;
    }
};

TEST_F(HealthTest, FourHitsOfThirtyHalveOnTheSecondAndKillOnTheFourthAndACorpseHitCountsNoMore) {
    World();
    Animator& marker = HitMarker();
    EnemyParts e = Mercenary();
    Run(10);
    ASSERT_FLOAT_EQ(e.health->originalHealth, 100.0f);
    struct Row {
        float health;
        bool halved;
        bool dead;
        int kills;
    };
    const Row rows[] = {{70.0f, false, false, 0},
                        {40.0f, true, false, 0},
                        {10.0f, false, false, 0},
                        {-20.0f, false, true, 1},
                        {-50.0f, false, true, 1}};
    int hit = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(++hit);
        marker.Play("Idle", 0, 0.0f);
        e.health->GetDamage(30.0f);
        EXPECT_FLOAT_EQ(e.health->Health, row.health);
        EXPECT_TRUE(e.health->OnHealthDecrease);
        EXPECT_EQ(e.health->OnHealthHalved, row.halved);
        EXPECT_EQ(e.health->Dead, row.dead);
        EXPECT_EQ(director->enemies_sus_killed, row.kills);
        EXPECT_EQ(director->mercDrops.size(), static_cast<size_t>(row.kills));
        EXPECT_TRUE(marker.GetCurrentStateInfo(0).IsName("Hit"));  // the corpse flashes it too
        Run(1);
    }
    EXPECT_TRUE(e.health->halved);
    EXPECT_TRUE(e.body->isKinematic);
    EXPECT_FALSE(e.hips->isKinematic);
    EXPECT_TRUE(e.health->IsScheduled("BodyGone"));
}

TEST_F(HealthTest, HitSignalsAreSeenByTheNextFrameTicksAndGoneAfterThem) {
    World();
    EnemyParts e = Mercenary();
    EnemyProbe& probe = e.content->Add<EnemyProbe>();
    probe.health = e.health;
    Run(10);
    ASSERT_FALSE(e.ai->IsAlerted);
    e.health->GetDamage(60.0f);
    probe.sawDecrease.clear();
    probe.sawHalved.clear();
    Run(1);
    EXPECT_EQ(probe.sawDecrease, std::vector<bool>{true});
    EXPECT_EQ(probe.sawHalved, std::vector<bool>{true});
    EXPECT_TRUE(e.ai->IsAlerted);  // the hit alerted it in that frame
    EXPECT_FALSE(e.health->OnHealthDecrease);
    EXPECT_FALSE(e.health->OnHealthHalved);
    Run(1);
    EXPECT_EQ(probe.sawDecrease, (std::vector<bool>{true, false}));

    e.health->GetDamage(10.0f);  // 30 left: below half again, but the signal is once per life
    EXPECT_TRUE(e.health->OnHealthDecrease);
    EXPECT_FALSE(e.health->OnHealthHalved);
}

struct EarlyHit {
    float damage;
    bool halvedBeforeReference;
};
class EarlyHitTest : public HealthTest, public ::testing::WithParamInterface<EarlyHit> {};

// Within 0.1 s of the first tick the half-health reference is still 0.
TEST_P(EarlyHitTest, AHitBeforeTheReferenceHalvesOnlyWhenItKills) {
    World();
    EnemyParts e = Mercenary();
    Run(1);
    e.health->GetDamage(GetParam().damage);
    EXPECT_EQ(e.health->OnHealthHalved, GetParam().halvedBeforeReference);
    EXPECT_EQ(e.health->halved, GetParam().halvedBeforeReference);
}
INSTANTIATE_TEST_SUITE_P(Damages, EarlyHitTest,
                         ::testing::Values(EarlyHit{60.0f, false}, EarlyHit{99.0f, false},
                                           EarlyHit{100.0f, true}, EarlyHit{150.0f, true}));

struct Shot {
    float boneHeight;
    float factor;
};
class GunShotTest : public HealthTest, public ::testing::WithParamInterface<Shot> {};

// The real gun through the combat fixture, its ray level with the bone.
TEST_P(GunShotTest, TheGunDealsItsDamageAndTwiceThatOnTheHead) {
    NewWeapon& gun = SpawnArmed();
    Hub();
    const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
    EnemyParts e = Mercenary({eye.x, eye.y - GetParam().boneHeight, eye.z + 8.0f});
    e.ai->GroundRay = nullptr;  // it stands on nothing in the line of fire
    Run(10);
    const float multiplier = this->multiplier().Damage_Multiplier;
    Tap(kFire);
    Run(2);
    EXPECT_NEAR(e.health->Health, 100.0f - gun.GunDamage * multiplier * GetParam().factor, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Bones, GunShotTest,
                         ::testing::Values(Shot{kHipsHeight, 1.0f}, Shot{kHeadHeight, 2.0f}));

}  // namespace
}  // namespace vl::testing
