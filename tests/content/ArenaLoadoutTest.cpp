// Everything the player fights with can be used in the Arena as it is built: each secondary weapon
// chosen in the shop's inventory and used with F, and each ability chosen on the wheel and used with a
// tap of E, from the start with the enemies about.
#include <string>

#include "content/ArenaScene.h"
#include "content/Content.h"
#include "content/ShopScreen.h"
#include "economy/WeaponManager.h"
#include "flow/SettingsFixture.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/Timemanager.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl::testing {
namespace {

constexpr int kStoredCount = 3;

class ArenaLoadout : public SettingsTest {
protected:
    void Start() {
        content::RegisterAll(engine);
        ASSERT_TRUE(engine.LoadNow(content::kArenaSceneName));
        Run(30);  // landed, the enemies on their way
        shop = Scene::Find<WeaponManager>(true);
        slot = Scene::Find<SecondaryWeapons>(true);
        attack = Scene::Find<PlayerAttack>(true);
        controller = Scene::Find<RigidbodyFirstPersonController>(true);
        ASSERT_TRUE(shop && slot && attack && controller);
    }
    void Tap(int key) {
        Input::FeedKey(key, true, InputFeed::Scripted);
        Run(2);
        Input::FeedKey(key, false, InputFeed::Scripted);
        Run(1);
    }

    WeaponManager* shop = nullptr;
    SecondaryWeapons* slot = nullptr;
    PlayerAttack* attack = nullptr;
    RigidbodyFirstPersonController* controller = nullptr;
};

class ArenaSecondary : public ArenaLoadout, public ::testing::WithParamInterface<int> {};

// Bought earlier (unlocked, with stored counts), chosen in the shop the way its entry's tap does.
TEST_P(ArenaSecondary, ChosenInTheShopItIsUsedWithFOneStoredCountAtATime) {
    const int kind = GetParam();
    std::string unlocked = ",";
    for (const char* name : content::kSecondaryNames) unlocked += std::string(name) + ",";
    Prefs::SetString("SecondaryUnlocked", unlocked);
    for (const char* key : SecondaryWeapons::kAmmoKeys) Prefs::SetInt(key, kStoredCount);
    Start();
    shop->ChooseSecondary(kind);
    ASSERT_EQ(slot->Selected(), kind);
    EXPECT_EQ(Prefs::GetString("CurrentSecondary"), content::kSecondaryNames[kind]);

    Tap(SecondaryWeapons::kUseKey);
    EXPECT_EQ(Prefs::GetInt(SecondaryWeapons::kAmmoKeys[kind]), kStoredCount - 1);
    for (int other = 0; other < SecondaryWeapons::kKinds; ++other) {
        if (other == kind) continue;
        EXPECT_EQ(Prefs::GetInt(SecondaryWeapons::kAmmoKeys[other]), kStoredCount);
    }
    // The grapple's use plays out only if its hook catches; the arena's far pillar stands in its reach.
    EXPECT_TRUE(slot->IsAction || controller->IsGrapple) << content::kSecondaryNames[kind];
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArenaSecondary, ::testing::Range(0, SecondaryWeapons::kKinds),
                         [](const auto& info) { return std::string(content::kSecondaryNames[info.param]); });

struct AbilityCase {
    const char* name;
    float stickX, stickY;  // where the second stick points while the wheel is open
    PlayerAttack::Ability chosen;
};

class ArenaAbility : public ArenaLoadout, public ::testing::WithParamInterface<AbilityCase> {};

// E held open the wheel, the stick points at a sector, letting go of E chooses it, and a tap uses it.
TEST_P(ArenaAbility, ChosenOnTheWheelATapOfEUsesIt) {
    const AbilityCase& c = GetParam();
    Start();
    Input::FeedKey(KeyCode::kE, true, InputFeed::Scripted);
    Run(10);
    Input::FeedAxis("Horizontal1", c.stickX, InputFeed::Scripted);
    Input::FeedAxis("Vertical1", c.stickY, InputFeed::Scripted);
    Run(20);
    Input::FeedKey(KeyCode::kE, false, InputFeed::Scripted);
    Run(1);
    Input::FeedAxis("Horizontal1", 0.0f, InputFeed::Scripted);
    Input::FeedAxis("Vertical1", 0.0f, InputFeed::Scripted);
    Run(9);
    ASSERT_EQ(attack->ChosenAbility(), static_cast<int>(c.chosen));
    const float stamina = attack->currentStamina;
    Tap(KeyCode::kE);
    const Timemanager* time = Scene::Find<Timemanager>(true);
    switch (c.chosen) {
        case PlayerAttack::Ability::Blink:
            EXPECT_TRUE(controller->IsBlink);
            break;
        case PlayerAttack::Ability::Stim:
            EXPECT_TRUE(controller->IsStim);
            break;
        case PlayerAttack::Ability::Grapple:
            EXPECT_TRUE(controller->IsGrapple);
            break;
        case PlayerAttack::Ability::Shield:
            EXPECT_TRUE(controller->IsShield);
            break;
        case PlayerAttack::Ability::Crash:
            RunSeconds(1.0f);
            EXPECT_TRUE(controller->IsCrash);
            ASSERT_NE(time, nullptr);
            EXPECT_TRUE(time->TimeIsStopped);
            break;
    }
    EXPECT_LT(attack->currentStamina, stamina) << "paid for in stamina";
}

INSTANTIATE_TEST_SUITE_P(Wheel, ArenaAbility,
                         ::testing::Values(AbilityCase{"Blink", 0.0f, 1.0f, PlayerAttack::Ability::Blink},
                                           AbilityCase{"Stim", 1.0f, 0.2f, PlayerAttack::Ability::Stim},
                                           AbilityCase{"Grapple", 0.7f, -0.7f,
                                                       PlayerAttack::Ability::Grapple},
                                           AbilityCase{"Shield", -0.7f, -0.7f, PlayerAttack::Ability::Shield},
                                           AbilityCase{"Crash", -1.0f, 0.3f, PlayerAttack::Ability::Crash}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vl::testing
