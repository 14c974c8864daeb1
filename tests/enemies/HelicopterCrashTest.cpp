// Shot down, or its gunner killed while attacking, the helicopter spins and falls; on the ground it
// explodes, an attack helicopter scatters ten drops, and the wreck rests 20 s before it is removed.
#include "enemies/HelicopterFixture.h"
#include "platform/audio/AudioSource.h"

namespace vl::testing {
namespace {

// These tests bring a hovering helicopter down, by damage to its hull or to its gunner, and follow
// it from the first crash frame to the removal of the wreck. Flying sets up the starting state,
// and RunUntil waits for the landing, whose moment depends on the fall. Both causes lead to the
// same fall and drops, but only hull damage sets off the first explosion. A supply helicopter
// leaves no money and keeps flying without its gunner.
constexpr float kHeight = 16.0f;

class HelicopterCrashTest : public HelicopterTest {
protected:
    // A helicopter hovering near the player, settled into its flight.
    AttackHelicopter& Flying(bool airdrop) {
        AttackHelicopter& heli = Helicopter({18.0f, kHeight, 0.0f}, airdrop);
        // A second of flight passes before any damage, so the crash starts from a steady hover and
        // not from the spawn.
        Run(60);
        return heli;
    }
};

TEST_F(HelicopterCrashTest, ShotDownItExplodesKillsTheGunnerFallsAndScattersTenDropsOnTheGround) {
    Field();
    AttackHelicopter& heli = Flying(false);
    // The Ref turns false once its entity is destroyed, which lets the test ask about the wreck
    // after its removal, when heli itself must no longer be used.
    const Ref<Entity> root = &heli.entity();
    EnemyHealth& gunner = *heli.gunnerHP;
    // One point more than the hull has left takes it below zero.
    Hull(heli).GetDamage(heli.HP + 1.0f);
    EXPECT_TRUE(HitMarkerFlashed());
    Run(1);
    EXPECT_TRUE(heli.Crashing);
    EXPECT_TRUE(heli.Explosion->isPlaying());
    EXPECT_TRUE(gunner.Dead) << "1000 damage";
    for (const Ref<IKControl>& ik : heli.IKs) EXPECT_FALSE(ik->enabled()) << "the gunner goes limp";
    EXPECT_TRUE(heli.crashSound->isPlaying());
    // The rotor speed is noted as the crash begins, to be compared with the speed at the landing.
    const float rotors = heli.anim->speed;

    ASSERT_TRUE(RunUntil(10.0f, [&] { return heli.Crashed; })) << "it reaches the ground";
    EXPECT_LT(heli.anim->speed, rotors) << "the rotors run down";
    EXPECT_LT(heli.transform().position().y, 4.0f);
    EXPECT_GT(heli.transform().eulerAngles().y, 1.0f) << "spun as it fell";
    EXPECT_TRUE(heli.CrashExplosion->isPlaying());
    EXPECT_FALSE(heli.helicopter->isPlaying()) << "the engine stops";
    ASSERT_EQ(drops->money.size(), 10u);
    // The drops appear at the wreck itself, so they are compared with its resting place and not
    // with where it was hit.
    for (const Vector3& at : drops->money) EXPECT_LT(Vector3::Distance(at, heli.transform().position()), 0.5f);
    EXPECT_EQ(heli.i, 0);

    Run(60 * 6);
    // The gunner's body goes by its own, shorter schedule. The pointer is read again through heli
    // because the reference taken earlier no longer refers to a living object.
    EXPECT_FALSE(heli.gunnerHP) << "the gunner's body is gone, as any dead enemy's";
    EXPECT_TRUE(root) << "the wreck outlives its gunner's body";
    EXPECT_TRUE(heli.rb->isKinematic) << "the wreck comes to rest";
    // With the 6 s above this makes 20 s and 10 frames since the landing, just past the removal.
    Run(60 * 14 + 10);
    EXPECT_FALSE(root) << "removed 20 s after the landing";
    // The count is checked again to show that the drops were scattered once and not repeated while
    // the wreck lay there.
    EXPECT_EQ(drops->money.size(), 10u);
}

TEST_F(HelicopterCrashTest, AShotDownSupplyHelicopterDropsNoMoney) {
    Field();
    AttackHelicopter& heli = Flying(true);
    Hull(heli).GetDamage(heli.HP + 1.0f);
    ASSERT_TRUE(RunUntil(14.0f, [&] { return heli.Crashed; }));
    // Half a second more gives any late drop the time to show up.
    Run(30);
    EXPECT_TRUE(drops->money.empty());
}

struct GunnerCase {
    bool airdrop;
    bool crashes;
};
class GunnerKillTest : public HelicopterCrashTest, public ::testing::WithParamInterface<GunnerCase> {};

TEST_P(GunnerKillTest, KillingTheGunnerBringsDownAnAttackHelicopterWithoutTheBlastButNotASupplyRun) {
    Field();
    AttackHelicopter& heli = Flying(GetParam().airdrop);
    const float hull = heli.HP;
    // The damage is one above the gunner's health, which leaves him at -1. The last test deals
    // exactly his health, and that single point decides whether the helicopter falls.
    GunnerHead(heli).GetDamage(heli.gunnerHP->Health + 1.0f);
    Run(2);
    EXPECT_EQ(heli.Crashing, GetParam().crashes);
    EXPECT_FALSE(heli.Explosion->isPlaying()) << "the hull is whole";
    // Damage to the gunner's head must not reach the hull, or the crash could come from the hull
    // instead of his death.
    EXPECT_FLOAT_EQ(heli.HP, hull);
    if (GetParam().crashes) {
        for (const Ref<IKControl>& ik : heli.IKs) EXPECT_FALSE(ik->enabled());
        ASSERT_TRUE(RunUntil(12.0f, [&] { return heli.Crashed; }));
        EXPECT_EQ(drops->money.size(), 10u);
    }
}
INSTANTIATE_TEST_SUITE_P(Modes, GunnerKillTest, ::testing::Values(GunnerCase{false, true}, GunnerCase{true, false}));

TEST_F(HelicopterCrashTest, AGunnerHitThatLeavesHimStandingBringsNothingDown) {
    Field();
    AttackHelicopter& heli = Flying(false);
    GunnerHead(heli).GetDamage(heli.gunnerHP->Health);  // exactly to 0: the crash needs below 0
    Run(2);
    EXPECT_FALSE(heli.Crashing);
}

}  // namespace
}  // namespace vl::testing
