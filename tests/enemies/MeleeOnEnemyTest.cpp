// The player's blows on a real enemy: damage through its health once per blow, whichever of its
// colliders the volume touches, and a push of its ragdoll that deals nothing.
#include "enemies/EnemyFixture.h"
#include "player/combat/MeleeInput.h"

namespace vl::testing {
namespace {

class MeleeOnEnemyTest : public EnemyTest {
protected:
    EnemyParts Mercenary() {
        World();
        EnemyParts e = Enemy({0.0f, 0.0f, 1.5f});
        e.ai->PistolEnemy = true;
        e.ai->pistol_HP = 100;
        Run(10);
        return e;
    }
    MeleeInput& melee() const { return *player->GetInChildren<MeleeInput>(true); }
};

TEST_F(MeleeOnEnemyTest, APunchTakesItsDamageOnceThroughTheEnemysHealthAndFlashesTheMarker) {
    EnemyParts e = Mercenary();
    Animator& marker = HitMarker();
    const float before = e.health->Health;
    melee().Begin(MeleeInput::Move::Punch1);
    bool flashed = false;
    for (int i = 0; i < 30; ++i) {
        Run(1);
        flashed = flashed || marker.GetCurrentStateInfo(0).IsName("Hit");
    }
    // The volume meets the capsule and the head and hips bones: one hit all the same.
    EXPECT_FLOAT_EQ(e.health->Health, before - 25.0f);
    EXPECT_TRUE(flashed);
}

TEST_F(MeleeOnEnemyTest, AKickThrowsTheRagdollOfAFallenEnemyAndDealsItNothing) {
    EnemyParts e = Mercenary();
    e.health->GetDamage(1000.0f);
    Run(40);  // the body has fallen as a ragdoll
    ASSERT_FALSE(e.hips->isKinematic);
    const float health = e.health->Health;
    melee().Begin(MeleeInput::Move::Kick);
    float rise = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Run(1);
        for (const Rigidbody* bone : {e.hips, e.head, e.leg}) rise = std::max(rise, bone->velocity().y);
    }
    EXPECT_GT(rise, 2.0f);
    EXPECT_FLOAT_EQ(e.health->Health, health);
}

}  // namespace
}  // namespace vl::testing
