// The level's power-up as a player meets it: one offer at a time, slow time or a dash on the fire key,
// and a new offer with a blue flash 20 s after each use.
#include "CombatFixture.h"
#include "content/PowerupTemplate.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/combat/Powerup.h"

namespace vl::testing {
namespace {

class PowerupTest : public CombatTest {
protected:
    Powerup& Station() {
        content::RegisterPowerupTemplate(engine);
        Floor();
        SpawnPlayer();
        Powerup& p = *Spawn(content::kPowerupTemplateName)->Get<Powerup>();
        Run(20);
        return p;
    }
    // Makes `icon` the one on offer, as the draw of a new offer would.
    static void Offer(Powerup& p, bool slowTime) {
        p.Timepowerup->SetActive(slowTime);
        p.DashPowerUp->SetActive(!slowTime);
    }
};

TEST_F(PowerupTest, ExactlyOneIsOfferedAndShownWhileTheArmsAreInView) {
    int slow = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Random::SetSeed(seed);
        Powerup& p = Station();
        ASSERT_TRUE(p.Timepowerup && p.DashPowerUp && p.Dashcollider && p.powerups && p.arms && p.parkourplayer);
        EXPECT_NE(p.Timepowerup->activeSelf(), p.DashPowerUp->activeSelf());
        slow += p.Timepowerup->activeSelf() ? 1 : 0;
        EXPECT_FALSE(p.Dashcollider->activeSelf());
        EXPECT_TRUE(p.powerups->activeSelf());
        p.arms->SetEnabled(false);  // the arms out of view hide the offer
        Run(1);
        EXPECT_FALSE(p.powerups->activeSelf());
        engine.scene().DestroyAll();
    }
    EXPECT_GT(slow, 0);
    EXPECT_LT(slow, 8);
}

TEST_F(PowerupTest, TheFireKeyDashesFiftyMetresASecondForwardWithTheDashVolumeOnForASecond) {
    Powerup& p = Station();
    Offer(p, false);
    Tap(kFire);
    EXPECT_NEAR(body().velocity().z, 50.0f, 2.0f);
    EXPECT_TRUE(p.Dashcollider->activeSelf());
    EXPECT_FALSE(p.DashPowerUp->activeSelf());
    EXPECT_TRUE(p.armsanim->GetCurrentStateInfo(0).IsName("Dash"));
    Run(62);
    EXPECT_FALSE(p.Dashcollider->activeSelf());
    // Nothing more is on offer until 20 s after the use; a press of fire now dashes no more.
    Tap(kFire);
    EXPECT_LT(body().velocity().magnitude(), 20.0f);
    Run(60 * 18);
    EXPECT_FALSE(p.Timepowerup->activeSelf() || p.DashPowerUp->activeSelf());
    Run(60);
    EXPECT_NE(p.Timepowerup->activeSelf(), p.DashPowerUp->activeSelf());
    EXPECT_TRUE(p.Bluescreen->Get<Animator>()->GetCurrentStateInfo(0).IsName(Powerup::kFlashState));
}

TEST_F(PowerupTest, SlowTimeHoldsTheWorldAtAHundredthForThreeRealSecondsThenTheMeterTakesItBack) {
    Powerup& p = Station();
    Entity& crate = Box("Crate", {3.0f, 6.0f, 3.0f}, {0.5f, 0.5f, 0.5f}, "Untagged");
    crate.Add<Rigidbody>();
    Run(1);
    Offer(p, true);
    Tap(kFire);
    EXPECT_FALSE(p.Timepowerup->activeSelf());
    const float top = crate.transform().position().y;
    // The meter resets the scale in every frame tick; the hold outlasts it for the whole span, and
    // the physics step shrinks with it so bodies still move smoothly.
    for (int frame = 0; frame < 170; ++frame) {
        Run(1);
        ASSERT_FLOAT_EQ(Time::Scale(), Powerup::kSlowTimeScale) << frame;
        ASSERT_FLOAT_EQ(Time::FixedDelta(), Powerup::kSlowTimeScale * 0.02f) << frame;
    }
    EXPECT_GT(top - crate.transform().position().y, 0.0f);
    EXPECT_LT(top - crate.transform().position().y, 0.05f);  // free fall of 0.03 s of game time
    // The meter keeps its own say: slow motion switched on now takes over when the hold ends.
    Tap(kSlowmo);
    EXPECT_TRUE(vitals().IsSlowmo);
    Run(12);
    EXPECT_FLOAT_EQ(p.slowTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
    Tap(kSlowmo);
    Run(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), 0.02f);
    // Nothing is on offer until the next draw: fire does not slow time again.
    Tap(kFire);
    Run(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(PowerupTest, TheDevelopmentKeySlowsTimeWhileHeldAndForTheSpanAfter) {
    Powerup& p = Station();
    Offer(p, false);
    Hold(KeyCode::kT);
    Run(3);
    EXPECT_FLOAT_EQ(Time::Scale(), Powerup::kSlowTimeScale);
    Hold(KeyCode::kT, false);
    Run(60 * 3 - 5);
    EXPECT_FLOAT_EQ(Time::Scale(), Powerup::kSlowTimeScale);
    Run(6);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(p.DashPowerUp->activeSelf());  // the key leaves the dash on offer
}

}  // namespace
}  // namespace vl::testing
