// The fourteen primary guns are data over the gun bases: each spawns with its own tuning, and the
// player's hands hold all of them with the starting pistol equipped on a fresh store.
#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "content/GunTemplates.h"
#include "content/PlayerCombatRig.h"
#include "content/PlayerTemplate.h"
#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewWeapon.h"
#include "support/TempFolder.h"

namespace vl::content {
namespace {

// Checks what must hold for every gun, then what only some have: a shotgun fires more than one
// pellet and a scoped gun magnifies. The exact totals of two and three make a new shotgun or
// scoped gun change this test too.
TEST(GunTemplates, EachPrimaryGunIsItsOwnKind) {
    Engine engine;
    RegisterAll(engine);
    std::set<float> rates;
    int shotguns = 0, scoped = 0;
    for (const char* name : kPrimaryGunNames) {
        Entity* gun = Spawn(name);
        ASSERT_NE(gun, nullptr) << name;
        const NewWeapon& w = *gun->Get<NewWeapon>();
        // The key is built from the template's name, so renaming a gun would also change the key
        // its ammunition is stored under.
        EXPECT_EQ(w.AmmoKey(), std::string(name) + "Ammo");
        EXPECT_GT(w.MagazineSize, 0) << name;
        EXPECT_GT(w.GunDamage, 0.0f) << name;
        EXPECT_GT(w.ReloadDuration, 0.0f) << name;
        if (w.IsShotgun) {
            ++shotguns;
            EXPECT_GT(w.Pellets, 1) << name;
        }
        if (w.CanScope) {
            ++scoped;
            EXPECT_GT(w.Zoom, 1.0f) << name;
        }
        rates.insert(w.FireRate);
    }
    EXPECT_EQ(shotguns, 2);
    EXPECT_EQ(scoped, 3);
    EXPECT_GE(rates.size(), 10u) << "guns differ in their rate";
}

// The store is opened in an empty folder before the engine exists, so no earlier choice of weapon
// can decide which gun is in hand.
TEST(GunTemplates, ThePlayerHoldsEveryGunWithTheStartingPistolInHand) {
    const test::TempFolder folder;
    Prefs::Open(folder.path() + "/prefs.db");
    Engine engine;
    RegisterAll(engine);
    Entity* player = Spawn(kPlayerTemplateName);
    ASSERT_NE(player, nullptr);
    std::vector<NewWeapon*> guns;
    // Holstered guns are inactive, so the search has to include inactive objects; otherwise it
    // would find just the one in hand.
    player->GetAllInChildren<NewWeapon>(guns, true);
    ASSERT_EQ(guns.size(), std::size(kPrimaryGunNames));
    int active = 0;
    for (const NewWeapon* gun : guns) {
        if (!gun->entity().activeInHierarchy()) continue;
        ++active;
        EXPECT_EQ(gun->name(), NewWeapon::kStartingPistol);
    }
    // Exactly one gun may be active: none would leave the hands empty, and two would both be in
    // use at once.
    EXPECT_EQ(active, 1);
    Prefs::Close();
}

}  // namespace
}  // namespace vl::content
