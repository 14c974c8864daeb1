// The player's secondary weapons used as a player meets them: the real player template and projectile
// templates, the use key fed through the input layer, real enemies from the enemy fixture.
#include "content/Content.h"
#include "content/SceneBuilding.h"
#include "content/SecondaryRig.h"
#include "platform/ui/Slider.h"
#include "enemies/EnemyFixture.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "player/combat/Grenade.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/templates/TemplateFile.h"
#include "player/combat/AttackColliderDetect.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/SecondaryHolder.h"
#include "player/combat/SecondaryItem.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/ThrowingAxe.h"
#include "player/movement/Rolling.h"

namespace vl::testing {
namespace {

// Drives the player's secondary weapons through the use key and checks stored counts, the use
// window, held models, projectiles and damage. Holding builds the world, lets the player settle,
// writes a count to Prefs, has the component read it and then selects the kind. After that a test
// taps the key, runs a set number of frames and reads the component's public fields or the scene.
// IsAction marks the open use window, and most timing checks bracket a moment with one read
// shortly before it and one shortly after.
constexpr int kUse = SecondaryWeapons::kUseKey;
constexpr int kSecond = 60;  // frames

class SecondaryTest : public EnemyTest {
protected:
    SecondaryTest() { content::RegisterAll(engine); }

    // The player on the floor, holding kind `kind` with `count` stored uses.
    SecondaryWeapons& Holding(int kind, int count) {
        World();
        Run(30);
        SecondaryWeapons& s = weapons();
        // The count goes in through Prefs and UpdateAmmo, not straight into the field, so the
        // stored value and the component agree before the first use. Tests that set a field
        // directly leave the stored value behind.
        Prefs::SetInt(SecondaryWeapons::kAmmoKeys[kind], count);
        s.UpdateAmmo();
        s.ChangeSecondary(kind);
        return s;
    }
    SecondaryWeapons& weapons() const { return *player->GetInChildren<SecondaryWeapons>(true); }
    // Each call takes a fresh snapshot of the scene, so tests call it again after running frames
    // instead of keeping pointers to projectiles that may have been destroyed.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        Scene::FindAll<T>(found);
        return found;
    }
};

struct KindCase {
    int kind;
    float window;  // seconds the use window stays open
};
class EachKindTest : public SecondaryTest, public ::testing::WithParamInterface<KindCase> {};

// A use must lower the component's count and the stored one together, which is why both are read
// after a tap.
TEST_P(EachKindTest, AUseTakesOneStoredCountAndOpensTheWindowUntilItHasPlayedOut) {
    SecondaryWeapons& s = Holding(GetParam().kind, 2);
    Tap(kUse);
    EXPECT_EQ(*s.KindCount(GetParam().kind), 1);
    EXPECT_EQ(Prefs::GetInt(SecondaryWeapons::kAmmoKeys[GetParam().kind]), 1);
    EXPECT_TRUE(s.IsAction);
    Tap(kUse);  // blocked by the open window
    EXPECT_EQ(*s.KindCount(GetParam().kind), 1);
    // For the knife, 0.6 s is 36 frames: after 31 the window must still be open, and 8 more make
    // 39, by which time it must have closed.
    Run(static_cast<int>(GetParam().window * kSecond) - 5);
    EXPECT_TRUE(s.IsAction);
    Run(8);
    EXPECT_FALSE(s.IsAction);
    Tap(kUse);
    Tap(kUse);
    EXPECT_EQ(*s.KindCount(GetParam().kind), 0);  // never below 0
    EXPECT_EQ(Prefs::GetInt(SecondaryWeapons::kAmmoKeys[GetParam().kind]), 0);
}

// The katana and the grapple are left out because their windows have no fixed length: a landed hit
// renews the katana's, and a grapple that hits nothing opens none. They have tests of their own
// below.
INSTANTIATE_TEST_SUITE_P(Kinds, EachKindTest,
                         ::testing::Values(KindCase{SecondaryWeapons::kKnife, 0.6f}, KindCase{SecondaryWeapons::kGrenade, 1.0f},
                                           KindCase{SecondaryWeapons::kBat, 1.0f}, KindCase{SecondaryWeapons::kThrowingAxe, 1.0f},
                                           KindCase{SecondaryWeapons::kMolotov, 1.0f}, KindCase{SecondaryWeapons::kRPG, 2.3f},
                                           KindCase{SecondaryWeapons::kDrink, 1.3f}));

TEST_F(SecondaryTest, WithNoCountNoKindOrTheBodyBusyTheKeyDoesNothing) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrenade, 0);
    Tap(kUse);
    EXPECT_FALSE(s.IsAction);
    // A thrown grenade appears about a tenth of a second after the key, so the wait must be longer
    // than that before an empty scene proves that nothing was thrown.
    Run(30);
    EXPECT_TRUE(All<Grenade>().empty());

    s.Grenade_Amount = 3;
    // The holder's list has nine entries, 0 to 8, so 9 selects no kind. The count of 3 shows that
    // the refusal comes from the kind and not from an empty stock.
    s.ChangeSecondary(9);
    Tap(kUse);
    EXPECT_EQ(s.Grenade_Amount, 3);
    s.ChangeSecondary(SecondaryWeapons::kGrenade);
    // The flags' own writers stand still, so each flag holds as set.
    player->Get<Rolling>()->SetEnabled(false);
    player->GetInChildren<ParkourPlayer>(true)->SetEnabled(false);
    // Pointers to members let one loop set each busy flag in turn. The flag is cleared at the end
    // of its round so that the next one is tried alone.
    for (bool RigidbodyFirstPersonController::*busy : {&RigidbodyFirstPersonController::IsRolling,
                                                      &RigidbodyFirstPersonController::IsVaulting,
                                                      &RigidbodyFirstPersonController::IsClimbing,
                                                      &RigidbodyFirstPersonController::IsZiplining}) {
        c->*busy = true;
        Tap(kUse);
        Run(1);
        c->*busy = false;
    }
    // One check after the loop is enough: a use by way of any of the four flags would have left
    // the count below 3.
    EXPECT_EQ(s.Grenade_Amount, 3);
}

TEST_F(SecondaryTest, BadStoredCountsReadAsZeroWithOneWarningEachAndBladesKeepTheirOwnCounts) {
    World();
    SecondaryWeapons& s = weapons();
    Prefs::SetInt("KnifeAmmo", -4);
    Prefs::SetString("GrenadeAmmo", "lots");
    Prefs::SetFloat("RPGAmmo", 2.5f);
    Prefs::SetInt("BatAmmo", 7);
    // Capture starts after the bad values are written, so the lines counted below come from
    // UpdateAmmo alone.
    LogCapture log;
    s.UpdateAmmo();
    EXPECT_EQ(s.KnifeHealth, 0);
    EXPECT_EQ(s.Grenade_Amount, 0);
    EXPECT_EQ(s.RPG_Ammo, 0);
    EXPECT_EQ(s.BatHealth, 7);
    EXPECT_EQ(s.Drink_Amount, 0);  // absent
    // Three lines for three bad values: the valid 7 and the absent drink count must be read
    // without a message.
    EXPECT_EQ(log.Lines().size(), 3u);
    for (const char* key : {"\"KnifeAmmo\"", "\"GrenadeAmmo\"", "\"RPGAmmo\""}) {
        int n = 0;
        // Each matching line adds 1. The quotes are part of the searched key, so a longer key that
        // merely contains the name does not match.
        for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Warn && l.text.find(key) != std::string::npos;
        EXPECT_EQ(n, 1) << key;
    }
}

TEST_F(SecondaryTest, TheWeaponsAreTuningFilesOverModelTemplatesAndAMisspeltFieldWarnsByName) {
    World();
    SecondaryWeapons& s = weapons();
    // What the repository's files give, not the component's defaults.
    EXPECT_EQ(s.Grenade_Prefab, "Grenade");
    EXPECT_EQ(s.Molotov_Prefab, "Molotov");
    EXPECT_EQ(s.Axe_Prefab, "ThrowingAxe");
    EXPECT_EQ(s.RPG_Prefab, "Rocket");
    EXPECT_FLOAT_EQ(s.axe_forward_Strength, 25.0f);
    // The table points at the component's Ref fields, so they are looked up in place and a new
    // blade needs one more row.
    const struct {
        const Ref<Entity>* volume;
        float damage, reach;
    } blades[] = {{&s.KnifeAttackCollider, 35.0f, 1.8f}, {&s.BatAttackCollider, 50.0f, 2.2f},
                  {&s.KatanaAttackCollider, 70.0f, 2.6f}};
    for (const auto& b : blades) {
        ASSERT_TRUE(*b.volume);
        EXPECT_FLOAT_EQ((*b.volume)->Get<AttackColliderDetect>()->Damage, b.damage);
        // The damage volume hangs under the box that gives the blade its reach, so the far edge is
        // the box's forward offset plus half its depth. A box 1.2 deep centred 1.2 ahead, for
        // example, reaches 1.8.
        const Transform& reach = *(*b.volume)->transform().parent();
        const float depth = reach.entity().Get<BoxCollider>()->size.z;
        EXPECT_NEAR(reach.localPosition().z + depth * 0.5f, b.reach, 1e-4f);
    }
    for (const Ref<Entity>* gfx : {&s.BatGFX, &s.KnifeGFX, &s.KatanaGFX, &s.RPG_GFX, &s.GrappleGFX, &s.Energy_Drink_GFX})
        EXPECT_TRUE(*gfx);
    EXPECT_TRUE(s.Missile_GFX);

    // A file with a misspelt field and a value of the wrong kind: one warning naming each, the rest read.
    LogCapture log;
    // The text is given inline, so no file on disk is needed. Bad fields must not make the whole
    // file unreadable: they are reported one by one and the rest is kept.
    const TemplateFile file = ReadTemplateFile(
        {"BadKatana", "templates/BadKatana.json",
         R"({"base": "SecondaryKatanaBase", "components": {"SecondaryItem": {"Damag": 5, "Reach": "far", "Damage": 90}}})"});
    ASSERT_TRUE(file.readable);
    // This has to stop the test on failure, because the next two lines index the log. They also
    // pin the order, with the misspelt name reported before the value of the wrong kind.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("SecondaryItem.Damag:"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("SecondaryItem.Reach:"), std::string::npos) << log.Lines()[1].text;
    Entity* katana = Spawn("SecondaryKatanaBase");
    ASSERT_NE(katana, nullptr);
    // The file is applied over a spawned base: Damage takes the file's 90, while Reach, whose
    // value was rejected, still has the 2.0 it had before.
    ApplyTemplateFile(file, *katana, true);
    EXPECT_FLOAT_EQ(katana->Get<SecondaryItem>()->Damage, 90.0f);
    EXPECT_FLOAT_EQ(katana->Get<SecondaryItem>()->Reach, 2.0f);
}

TEST_F(SecondaryTest, TheSelectedWeaponIsHeldUntilItsUseAndTheGunIsPutAwayMeanwhile) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrenade, 2);
    Run(2);
    const SecondaryHolder& holder = *player->GetInChildren<SecondaryHolder>(true);
    // The list is indexed by kind number, so its size is checked before the lambda below reaches
    // into it.
    ASSERT_EQ(holder.HeldGFX.size(), 9u);
    const auto held = [&](int kind) { return holder.HeldGFX[static_cast<std::size_t>(kind)]->activeSelf(); };
    const NewWeapon* gun = player->Get<NewPlayer>()->currentWeaponScriptR.Get();
    ASSERT_NE(gun, nullptr);
    const auto gunShown = [&] { return gun->renderers.front()->enabled(); };
    EXPECT_TRUE(held(SecondaryWeapons::kGrenade));
    EXPECT_FALSE(held(SecondaryWeapons::kMolotov));
    EXPECT_TRUE(gunShown());
    Tap(kUse);
    Run(1);
    EXPECT_FALSE(held(SecondaryWeapons::kGrenade));  // it is thrown
    EXPECT_FALSE(gunShown());
    // The grenade's window lasts 1 s, so 62 frames take the scene just past its end. One grenade
    // is left, and both it and the gun must be back in view.
    Run(kSecond + 2);
    EXPECT_TRUE(held(SecondaryWeapons::kGrenade));
    EXPECT_TRUE(gunShown());
    Tap(kUse);  // the last one: nothing left to hold
    Run(kSecond + 2);
    EXPECT_FALSE(held(SecondaryWeapons::kGrenade));
    s.ChangeSecondary(SecondaryWeapons::kKatana);
    // The holder must follow the live count: selecting a kind is not enough to show its model,
    // since the grenade above vanished when its count ran out while it was still selected.
    s.KatanaHealth = 3;
    Run(1);
    EXPECT_TRUE(held(SecondaryWeapons::kKatana));
}

TEST_F(SecondaryTest, AGrenadeLeavesOnAnArcAlongTheViewAndBlastsAnEnemyWhereItMeetsAWall) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrenade, 1);
    EnemyParts e = Enemy({0.0f, 0.0f, 8.0f});
    Box("Wall", {0.0f, 1.0f, 9.5f}, {6.0f, 4.0f, 0.4f});
    Tap(kUse);
    // Four frames are 0.067 s, before the throw at 0.1 s; four more make 0.133 s, just after it.
    // The grenade is caught early, while its velocity is still close to what the throw gave it.
    Run(4);
    EXPECT_TRUE(All<Grenade>().empty());  // it leaves a tenth of a second in
    Run(4);
    ASSERT_EQ(All<Grenade>().size(), 1u);
    const Vector3 v = All<Grenade>()[0]->Get<Rigidbody>()->velocity();
    EXPECT_GT(v.z, s.forward_Strength * 0.8f);
    EXPECT_GT(v.y, 1.0f);
    // Health is read while the grenade is in the air, so a drop can be put down to the blast. The
    // wall's near face is at 9.3, 1.3 m behind the enemy's position.
    const float before = e.health->Health;
    Run(2 * kSecond);
    EXPECT_TRUE(All<Grenade>().empty());
    EXPECT_LT(e.health->Health, before);
}

TEST_F(SecondaryTest, ARocketLeavesLookingAlongItsFlightAndHitsTheEnemyInFront) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kRPG, 1);
    EnemyParts e = Enemy({0.0f, 0.0f, 12.0f});
    Tap(kUse);
    // 48 + 2 frames: the rocket leaves about 0.8 s after the key and is caught just after launch,
    // well before it can cover the 12 m to the enemy.
    Run(static_cast<int>(0.8f * kSecond) + 2);
    ASSERT_EQ(All<Grenade>().size(), 1u);
    const Grenade& rocket = *All<Grenade>()[0];
    EXPECT_TRUE(rocket.RPG);
    const Vector3 v = rocket.Get<Rigidbody>()->velocity();
    EXPECT_NEAR(v.magnitude(), s.rpg_speed, 1.0f);
    // A dot product above 0.99 keeps the nose within about 8 degrees of the flight direction.
    EXPECT_GT(Vector3::Dot(rocket.transform().forward(), v.normalized()), 0.99f);
    EXPECT_FALSE(s.Missile_GFX->activeSelf());
    const float before = e.health->Health;
    Run(kSecond);
    // The exact amount matters: a direct hit and a blast that both counted would take more than
    // one rocket's damage.
    EXPECT_FLOAT_EQ(e.health->Health, before - Grenade::kRocketDamage);
}

TEST_F(SecondaryTest, AThrownAxeSticksInTheWallAhead) {
    Holding(SecondaryWeapons::kThrowingAxe, 1);
    Entity& wall = Box("Wall", {0.0f, 1.5f, 8.0f}, {6.0f, 4.0f, 0.4f});
    Tap(kUse);
    Run(kSecond);
    ASSERT_EQ(All<ThrowingAxe>().size(), 1u);
    const ThrowingAxe& axe = *All<ThrowingAxe>()[0];
    EXPECT_TRUE(axe.hit);
    // The axe becomes a child of what it struck, so it would move along with the wall.
    EXPECT_EQ(axe.transform().parent(), &wall.transform());
}

TEST_F(SecondaryTest, AMolotovSettlesIntoAFireThatBurnsTheEnemyBesideIt) {
    Holding(SecondaryWeapons::kMolotov, 1);
    EnemyParts e = Enemy({1.5f, 0.0f, 6.0f});
    // The wall's near face is at 7.8, so a bottle dropping there lands a little over 2 m from the
    // enemy, and the fire has to reach that far.
    Box("Wall", {0.0f, 2.0f, 8.0f}, {6.0f, 6.0f, 0.4f});  // the bottle drops at its foot
    const float before = e.health->Health;
    Tap(kUse);
    Run(4 * kSecond);
    EXPECT_LT(e.health->Health, before);
}

TEST_F(SecondaryTest, TheBatsVolumeIsOnOnlyInItsSwingAndDamagesTheEnemyOnce) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kBat, 1);
    EnemyParts e = Enemy({0.0f, 0.0f, 1.6f});
    Run(10);
    const float before = e.health->Health;
    Tap(kUse);
    EXPECT_TRUE(s.BatGFX->activeSelf());
    EXPECT_FALSE(s.BatAttackCollider->activeSelf());
    // The volume is off at the tap, on after 6 frames (0.1 s) and off again after 20 (0.33 s),
    // although the use window itself lasts a full second.
    Run(6);
    EXPECT_TRUE(s.BatAttackCollider->activeSelf());
    Run(14);
    EXPECT_FALSE(s.BatAttackCollider->activeSelf());
    Run(kSecond);
    // Exactly one hit of 50: the enemy stands in the volume for several frames, and a hit counted
    // per frame would take far more.
    EXPECT_FLOAT_EQ(e.health->Health, before - 50.0f);
    EXPECT_FALSE(s.BatGFX->activeSelf());
}

TEST_F(SecondaryTest, TheKatanaLungesBrakesAndEachLandedHitRenewsItsWindow) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kKatana, 1);
    Tap(kUse);
    EXPECT_GT(body().velocity().z, 20.0f);
    Run(2);
    EXPECT_FLOAT_EQ(body().drag, SecondaryWeapons::kLungeDrag);
    Run(50);  // 0.9 s into the 1 s window
    // A landed hit is reported by hand here, with no enemy needed. The first window would end at
    // about frame 60; 15 frames after the hit is about frame 67 and still open, and 35 frames
    // after it is past the renewed 30.
    vitals().HitmarkerHit();
    Run(15);
    EXPECT_TRUE(s.IsAction);  // renewed for 0.5 s
    Run(20);
    EXPECT_FALSE(s.IsAction);
}

TEST_F(SecondaryTest, TheGrappleYanksThePlayerToTheWallItHitsAndRetractsTheHook) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrapple, 2);
    Box("Wall", {0.0f, 2.0f, 20.0f}, {10.0f, 8.0f, 0.4f});
    Tap(kUse);
    EXPECT_TRUE(s.IsAction);
    // The hook point must lie on the wall's near face: centre 20 less half of the 0.4 thickness
    // gives 19.8.
    EXPECT_NEAR(s.GrapplePoint->transform().position().z, 19.8f, 0.05f);
    Run(20);
    EXPECT_TRUE(s.IsPulling);
    EXPECT_TRUE(s.HookRenderer->enabled());
    // The pull is on at 20 frames and over by 32, yet the player must still be flying at the wall
    // then: the speed outlasts the pull.
    Run(12);
    EXPECT_FALSE(s.IsPulling);
    EXPECT_GT(body().velocity().z, 15.0f);
    Run(kSecond);
    EXPECT_FLOAT_EQ(s.t, 0.0f);
    EXPECT_FALSE(s.HookRenderer->enabled());
}

TEST_F(SecondaryTest, AGrappleThatHitsNothingUsesACountButOpensNoWindow) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrapple, 1);
    s.GrappleDistance = 5.0f;  // short of the floor below the lowest aim ray
    Tap(kUse);
    // The count is taken when the key is pressed, whether or not the hook finds something.
    EXPECT_EQ(s.Grapple_Ammo, 0);
    EXPECT_FALSE(s.IsAction);
    Run(kSecond);
    EXPECT_FALSE(s.IsPulling);
    EXPECT_FALSE(s.GrappleGFX->activeSelf());
}

TEST_F(SecondaryTest, TheGrapplePullsAHookedEnemyTowardsThePlayerAndPutsItIntoItsActionState) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kGrapple, 1);
    EnemyParts e = Enemy({0.0f, -0.4f, 10.0f});
    Run(5);
    Tap(kUse);
    ASSERT_TRUE(s.col);
    EXPECT_EQ(&s.col->entity(), e.content);
    Run(30);
    // The enemy's body has to leave its kinematic state, or the pull's velocity would not carry
    // it.
    EXPECT_FALSE(e.body->isKinematic);
    EXPECT_LT(e.body->velocity().z, -5.0f);
    // The pull works both ways: the enemy comes back along -z while the player is drawn forward to
    // meet it.
    EXPECT_GT(body().velocity().z, 2.0f);
}

TEST_F(SecondaryTest, TheDrinkBoostsTheVitalsFor15SecondsAfterTheLastDrinkAndTheHudShowsWhatIsLeft) {
    SecondaryWeapons& s = Holding(SecondaryWeapons::kDrink, 2);
    // The bar is attached to an existing player, and this call has to come before BoostSlider is
    // dereferenced on the next line.
    content::AddDrinkBoostBar(engine.scene(), content::AddCanvas(engine.scene(), "Hud", 0), *player);
    Slider& bar = *s.BoostSlider;
    Tap(kUse);
    EXPECT_TRUE(s.Energy_Drink_GFX->activeSelf());
    // The boost starts part way through the drink's 1.3 s window: not yet at 55 frames, but on by
    // 65.
    Run(55);
    EXPECT_FALSE(vitals().IsBoost);
    EXPECT_FALSE(bar.entity().activeSelf());
    Run(10);
    EXPECT_TRUE(vitals().IsBoost);
    Run(9 * kSecond);
    EXPECT_TRUE(bar.entity().activeSelf());
    EXPECT_NEAR(bar.value, 6.0f, 0.2f);
    Tap(kUse);  // 10 s after the first
    // The second drink starts the 15 s afresh about 1 s after its tap, so the boost is still on at
    // 15 s and off by 17. The first drink alone would have ended some 9 s earlier, and adding the
    // two times together would have lasted longer.
    Run(15 * kSecond);
    EXPECT_TRUE(vitals().IsBoost);
    Run(2 * kSecond);
    EXPECT_FALSE(vitals().IsBoost);
    EXPECT_FALSE(bar.entity().activeSelf());
}

TEST_F(SecondaryTest, TheBoostDoublesHealthRegeneration) {
    Holding(SecondaryWeapons::kDrink, 1);
    NewPlayer& v = vitals();
    v.Health = 50.0f;
    v.damageTimer = -1.0f;
    Run(kSecond);
    const float plain = v.Health - 50.0f;
    v.IsBoost = true;
    v.Health = 50.0f;
    Run(kSecond);
    // The tolerance scales with the measured rate: a plain gain of 5 would accept a boosted gain
    // between 9 and 11.
    EXPECT_NEAR(v.Health - 50.0f, 2.0f * plain, 0.2f * plain);
}

}  // namespace
}  // namespace vl::testing
