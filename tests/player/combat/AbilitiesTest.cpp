// The abilities as a player meets them: the ability key, the wheel steered with the second stick, the
// stamina they cost, and the flags and timings the movement and the damage read.
#include "CombatFixture.h"
#include "content/CombatHud.h"
#include "content/SceneBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/WheelPointer.h"
#include "player/combat/player_health.h"

namespace vl::testing {
namespace {

constexpr int kAbility = KeyCode::kE;
using A = PlayerAttack::Ability;

class AbilitiesTest : public CombatTest {
protected:
    // On the floor with the play screen's HUD (the wheel and the ability effects) wired in.
    void Stand(const Vector3& feet = {}) {
        Floor();
        SpawnPlayer(feet);
        Entity& hud = content::AddCanvas(engine.scene(), "Hud", 10);
        content::AddCombatHud(engine.scene(), hud, player);
        Run(20);
    }
    PlayerAttack& attack() const { return *player->GetInChildren<PlayerAttack>(true); }
    Animator& effects() const { return *attack().AbilityEffects; }
    void Choose(A ability) {
        attack().BlinkChosen = ability == A::Blink;
        attack().StimChosen = ability == A::Stim;
        attack().GrappleChosen = ability == A::Grapple;
        attack().ShieldChosen = ability == A::Shield;
        attack().CrashChosen = ability == A::Crash;
    }
    // A press of the ability key shorter than the wheel's hold time.
    void TapAbility() {
        Tap(kAbility);
        Run(1);
    }
    void Wheel(float h, float v) {
        Axis("Horizontal1", h);
        Axis("Vertical1", v);
    }
    Timemanager& time() const { return multiplier(); }
};

TEST_F(AbilitiesTest, EachAbilityNeedsItsStaminaAndCostsIt) {
    struct Case {
        A ability;
        float stamina;
        bool used;
        float left;
    };
    const Case cases[] = {{A::Blink, 25.0f, true, -25.0f},   {A::Blink, 30.0f, true, -20.0f},
                          {A::Blink, 24.9f, false, 24.9f},   {A::Stim, 25.0f, true, 25.0f},
                          {A::Shield, 25.0f, false, 25.0f},  {A::Shield, 25.5f, true, 25.5f},
                          {A::Crash, 100.0f, true, 0.0f},    {A::Crash, 99.9f, false, 99.9f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(k.ability) << " at " << k.stamina);
        Stand();
        attack().StaminaIncreaseRate = 0.0f;
        attack().currentStamina = k.stamina;
        Choose(k.ability);
        TapAbility();
        EXPECT_NEAR(attack().currentStamina, k.left, 0.2f);  // a shield or a stim drains from its first frame
        const bool flag = k.ability == A::Blink ? c->IsBlink : k.ability == A::Stim ? c->IsStim
                          : k.ability == A::Shield ? c->IsShield
                                                   : effects().GetCurrentStateInfo(0).IsName("CrashEffect");
        EXPECT_EQ(flag, k.used);
        engine.scene().DestroyAll();
    }
}

TEST_F(AbilitiesTest, BlinkDashesAlongTheViewWithItsDragAndIgnoresMeleeDamageForHalfASecond) {
    Stand();
    Choose(A::Blink);
    body().SetVelocity({0.0f, 8.0f, 0.0f});
    Run(15);  // airborne: the drag is 0.5 before the blink
    ASSERT_FALSE(c->Grounded());
    const float before = body().drag;
    TapAbility();
    EXPECT_TRUE(c->IsBlink);
    Run(1);  // the drag schedule reads the flag at the start of the next frame
    EXPECT_NEAR(before, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(body().drag, 5.0f);
    EXPECT_GT(body().velocity().z, 10.0f);  // the view looks along +z
    EXPECT_TRUE(effects().GetCurrentStateInfo(1).IsName("DashEffect"));
    player_health& feedback = *player->Get<player_health>();
    const float health = feedback.health;
    feedback.ApplyDamage(100.0f, "Hurt1");
    EXPECT_FLOAT_EQ(feedback.health, health);
    Run(30);  // 0.5 s after the key
    EXPECT_FALSE(c->IsBlink);
    feedback.ApplyDamage(100.0f, "Hurt1");
    EXPECT_LT(feedback.health, health);
}

TEST_F(AbilitiesTest, CrashStopsTimeFromHalfASecondToFiveAndAddsTwoToTheMultiplier) {
    Stand();
    Choose(A::Crash);
    const float base = time().Damage_Multiplier;
    TapAbility();  // released at t = 0
    Run(26);       // 0.45 s
    EXPECT_FALSE(time().TimeIsStopped);
    EXPECT_FALSE(c->IsCrash);
    Run(6);  // 0.55 s
    EXPECT_TRUE(time().TimeIsStopped);
    EXPECT_TRUE(c->IsCrash);
    Run(1);
    EXPECT_FLOAT_EQ(time().Damage_Multiplier, base + 2.0f);
    // Stamina does not come back while the crash plays.
    EXPECT_NEAR(attack().currentStamina, 0.0f, 0.5f);
    Run(264);  // 4.95 s
    EXPECT_TRUE(time().TimeIsStopped);
    Run(6);  // 5.05 s
    EXPECT_FALSE(time().TimeIsStopped);
    EXPECT_FALSE(c->IsCrash);
    Run(1);
    EXPECT_FLOAT_EQ(time().Damage_Multiplier, base);
}

TEST_F(AbilitiesTest, FireDuringACrashEndsTheTimeStopButNotTheImmunity) {
    Stand();
    Choose(A::Crash);
    TapAbility();
    Run(60);
    ASSERT_TRUE(time().TimeIsStopped);
    Tap(kFire);
    Run(1);
    EXPECT_FALSE(time().TimeIsStopped);
    EXPECT_TRUE(c->IsCrash);
    player_health& feedback = *player->Get<player_health>();
    const float health = feedback.health;
    feedback.ApplyDamage(50.0f, "Hurt1");
    EXPECT_FLOAT_EQ(feedback.health, health);
    // Another crash needs a full pool: the first one spent it.
    TapAbility();
    Run(60);
    EXPECT_FALSE(time().TimeIsStopped);
}

TEST_F(AbilitiesTest, ShieldAndStimToggleDrainAndEndWhenStaminaRunsOut) {
    Stand();
    attack().currentStamina = 60.0f;
    Choose(A::Shield);
    TapAbility();
    ASSERT_TRUE(c->IsShield);
    Run(2);
    EXPECT_TRUE(effects().GetCurrentStateInfo(3).IsName("ShieldOpen"));
    Run(60);  // one second up: 10 drained, nothing regained
    EXPECT_NEAR(attack().currentStamina, 60.0f - 10.0f * 63.0f / 60.0f, 0.5f);
    TapAbility();
    EXPECT_FALSE(c->IsShield);
    EXPECT_TRUE(effects().GetCurrentStateInfo(3).IsName("ShieldClose"));

    Choose(A::Stim);
    attack().currentStamina = 26.0f;
    TapAbility();
    ASSERT_TRUE(c->IsStim);
    Run(1);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 130.0f);
    EXPECT_TRUE(effects().GetBool("IsStim"));
    int frames = 0;
    while (c->IsStim && frames < 400) {
        Run(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 26.0f / 5.0f * 60.0f, 2.0f);  // 26 at 5 a second runs out after 5.2 s
    EXPECT_FALSE(c->IsStim);
    EXPECT_FALSE(effects().GetBool("IsStim"));
    // Regeneration starts again from where the stim left the pool.
    const float low = attack().currentStamina;
    EXPECT_LE(low, 0.0f);
    Run(60);
    EXPECT_NEAR(attack().currentStamina, low + attack().StaminaIncreaseRate, 0.5f);
}

TEST_F(AbilitiesTest, StaminaRefillsToJustPastAHundredAndTheBarShowsIt) {
    Stand();
    attack().currentStamina = -20.0f;  // what a blink at 30 leaves
    Run(60);
    EXPECT_NEAR(attack().currentStamina, -20.0f + attack().StaminaIncreaseRate, 0.5f);
    Run(60 * 13);
    EXPECT_GT(attack().currentStamina, 100.0f);
    EXPECT_LE(attack().currentStamina, 100.0f + attack().StaminaIncreaseRate / 60.0f + 1e-3f);
    EXPECT_FLOAT_EQ(attack().StaminaSlider->value, attack().currentStamina);
}

TEST_F(AbilitiesTest, HoldingTheKeyOpensTheWheelAndTheStickPicksTheSector) {
    struct Case {
        float h, v;
        int sector;
        A chosen;
    };
    // Sectors clockwise from the top: blink, stim, grapple, shield, crash.
    const Case cases[] = {{0.0f, 1.0f, 0, A::Blink},     {1.0f, 0.2f, 1, A::Stim},
                          {0.3f, -1.0f, 2, A::Grapple},  {-0.7f, -0.7f, 3, A::Shield},
                          {-1.0f, 0.3f, 4, A::Crash}};
    Stand();
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.h << ", " << k.v);
        Hold(kAbility);
        Run(10);
        EXPECT_FALSE(attack().isChoosingAbility);
        Run(5);  // past 0.2 s
        EXPECT_TRUE(attack().isChoosingAbility);
        EXPECT_TRUE(attack().AbilitywheelUI->activeSelf());
        Wheel(k.h, k.v);
        Run(2);
        for (int s = 0; s < PlayerAttack::kAbilityCount; ++s) {
            EXPECT_EQ(attack().AbilitySelectedUI[static_cast<std::size_t>(s)]->activeSelf(), s == k.sector);
            EXPECT_EQ(attack().AbilityNotSelectedUI[static_cast<std::size_t>(s)]->activeSelf(), s != k.sector);
        }
        vitals().SlowmoAmount = 0.0f;  // Q also starts slow motion: an empty meter keeps these waits in real time
        Tap(kSlowmo);                  // Q commits on its release
        Run(1);
        EXPECT_EQ(attack().ChosenAbility(), static_cast<int>(k.chosen));
        Wheel(0.0f, 0.0f);
        Hold(kAbility, false);
        Run(1);
        // The release that closes the wheel uses nothing; the wheel's flag outlasts it by 0.1 s.
        EXPECT_FALSE(c->IsBlink || c->IsStim || c->IsShield);
        EXPECT_FALSE(attack().AbilitywheelUI->activeSelf());
        EXPECT_TRUE(attack().isChoosingAbility);
        Run(8);
        EXPECT_FALSE(attack().isChoosingAbility);
    }
    // A tap now uses the chosen one (the last case chose crash).
    attack().currentStamina = 100.0f;
    TapAbility();
    EXPECT_TRUE(effects().GetCurrentStateInfo(0).IsName("CrashEffect"));
}

TEST_F(AbilitiesTest, LettingGoOfTheKeyCommitsTheWheelButATouchScreenWaitsForQ) {
    Stand();
    Hold(kAbility);
    Run(15);
    Wheel(1.0f, 0.0f);  // stim
    Run(1);
    Hold(kAbility, false);
    Run(1);
    EXPECT_EQ(attack().ChosenAbility(), static_cast<int>(A::Stim));
    EXPECT_FALSE(c->IsStim);
    Wheel(0.0f, 0.0f);
    Run(10);

    // On a touch screen short taps add up until Q, so a later tap can open the wheel.
    c->OnMobile = true;
    for (int i = 0; i < 4; ++i) TapAbility();
    EXPECT_NEAR(attack().Etimer, 4.0f / 60.0f, 1e-4f);
    Hold(kAbility);
    Run(12);
    Hold(kAbility, false);
    Run(1);
    EXPECT_TRUE(attack().isChoosingAbility);
    EXPECT_TRUE(attack().AbilitywheelUI->activeSelf());
    Wheel(0.0f, 1.0f);  // blink
    Run(1);
    Tap(kSlowmo);
    Run(1);
    EXPECT_EQ(attack().ChosenAbility(), static_cast<int>(A::Blink));
    EXPECT_FLOAT_EQ(attack().Etimer, 0.0f);
}

TEST_F(AbilitiesTest, NothingIsChosenBeforeTheFirstCommitAndNoAbilityRunsDuringAMove) {
    Stand();
    EXPECT_EQ(attack().ChosenAbility(), -1);
    TapAbility();
    EXPECT_FALSE(c->IsBlink || c->IsStim || c->IsShield);
    EXPECT_FALSE(effects().GetCurrentStateInfo(0).IsName("CrashEffect"));
    Choose(A::Blink);
    attack().AttackInput = true;  // attacking
    Run(1);
    TapAbility();
    EXPECT_FALSE(c->IsBlink);
    EXPECT_NEAR(attack().currentStamina, 100.0f, 1.0f);
}

TEST_F(AbilitiesTest, TheWheelPointerFollowsTheStickAndKeepsItsAngleAtRest) {
    Stand();
    struct Case {
        float h, v, angle;
    };
    const Case cases[] = {{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 90.0f}, {0.0f, -1.0f, 180.0f}, {1.0f, 0.0f, 270.0f}};
    // The marker the player sees sits round the wheel's centre the way the stick points.
    attack().AbilitywheelUI->SetActive(true);
    const RectTransform& marker = *attack().ChooserPivot->transform().Find("ChooserKnob")->entity().Get<RectTransform>();
    const float reach = marker.entity().Get<WheelPointer>()->radius;
    for (const Case& k : cases) {
        Wheel(k.h, k.v);
        Run(1);
        Wheel(0.0f, 0.0f);
        Run(1);
        attack().ChooseButton();
        EXPECT_NEAR(Mathf::DeltaAngle(attack().z, k.angle), 0.0f, 0.01f) << k.h << ", " << k.v;
        EXPECT_NEAR(marker.anchoredPosition.x, k.h * reach, 0.01f) << k.h << ", " << k.v;
        EXPECT_NEAR(marker.anchoredPosition.y, k.v * reach, 0.01f) << k.h << ", " << k.v;
    }
    attack().z = 330.0f;
    attack().ChooseNearestAbility();
    EXPECT_FLOAT_EQ(attack().z, 42.0f);
}

TEST_F(AbilitiesTest, TheGrappleSlotYanksThePlayerToWhatTheHookCatchesForStaminaAndNoStoredCount) {
    Stand();
    Prefs::SetInt("GrappleAmmo", 0);
    Choose(A::Grapple);
    attack().currentStamina = 60.0f;
    // Nothing in the hook's reach: it flies out and nothing is spent.
    SecondaryWeapons& hook = *player->GetInChildren<SecondaryWeapons>(true);
    const float reach = hook.GrappleDistance;
    hook.GrappleDistance = 3.0f;
    TapAbility();
    EXPECT_GT(attack().currentStamina, 60.0f);
    EXPECT_FALSE(c->IsGrapple);
    hook.GrappleDistance = reach;
    Run(70);
    // A wall 12 m ahead: the hook catches, regeneration pauses while it is out and the yank flies the
    // player towards the wall.
    Box("Far wall", player->GetInChildren<Camera>(true)->transform().position() + Vector3(0.0f, 0.0f, 12.0f),
        {6.0f, 6.0f, 0.5f});
    Run(2);
    attack().currentStamina = 60.0f;
    TapAbility();
    EXPECT_TRUE(c->IsGrapple);
    EXPECT_NEAR(attack().currentStamina, 60.0f - PlayerAttack::kGrappleCost, 0.5f);
    const float spent = attack().currentStamina;
    Run(20);
    EXPECT_FLOAT_EQ(attack().currentStamina, spent);
    Run(12);  // the yank, half a second after the cast
    EXPECT_FALSE(c->IsGrapple);
    EXPECT_GT(body().velocity().z, 5.0f);
    EXPECT_EQ(Prefs::GetInt("GrappleAmmo"), 0);
}

}  // namespace
}  // namespace vl::testing
