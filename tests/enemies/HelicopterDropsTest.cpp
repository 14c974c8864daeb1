// What the helicopter and the crate leave, through the open world's real director: money and gold
// pickups, ammunition boxes and a mercenary squad, all from their templates.
#include "enemies/HelicopterFixture.h"
#include "support/WorldCensus.h"
#include "world/AmmoBox.h"
#include "world/SpawnManager.h"

namespace vl::testing {
namespace {

// Here the drops pass through a real SpawnManager, and the tests count what then lies in the
// world. World must run first: it builds the ground and the director, links the director with the
// hub and lets it start. Each test then opens a crate, crashes a helicopter or sends a supply run,
// and finds the results by searching the scene with Count or Mercenaries. Money or gold may come
// from the same drop, so only their sum is fixed.
class HelicopterDropsTest : public HelicopterTest {
protected:
    // The player on a wide "Wall" ground with the director in charge of the drops; it spawns nothing of
    // its own and sends no helicopter.
    void World() {
        SpawnPlayer();
        // The box is centred at -0.5 and 1 m high, so its top, the ground, lies at height 0.
        Box("Ground", {0.0f, -0.5f, 0.0f}, {600.0f, 1.0f, 600.0f}, "Wall");
        Hub(false);
        director = &hub->entity().Add<SpawnManager>();
        director->lvlmanager = hub;
        // This sets the size of the squad that the supply run test expects.
        director->mercs_in_horde = 4;
        // The areas span 300 m each way from the origin, the same 600 m square as the ground, so
        // no position in them lies off its edge.
        director->wholeMap = director->innerArea = {-300.0f, 300.0f, -300.0f, 300.0f};
        // A million seconds is more than eleven days, so neither the day nor an event can run out
        // during a test and add spawns to the counts.
        director->TimePerDay = 1.0e6f;
        director->EventsCycleTime = director->eventTimer = 1.0e6f;
        hub->spawnmanager = director;
        // The director gets its first frames before a test asks it for drops.
        Run(20);
    }
    struct Loot {
        int ammo = 0, money = 0, gold = 0;
    };
    static Loot Count(const Vector3& around, float radius) {
        std::vector<AmmoBox*> boxes;
        Scene::FindAll<AmmoBox>(boxes);
        Loot loot;
        for (const AmmoBox* b : boxes) {
            Vector3 offset = b->transform().position() - around;
            // Only the horizontal distance counts, so a pickup still falling or resting on another
            // is found as well.
            offset.y = 0.0f;
            if (offset.magnitude() > radius) continue;
            // One component serves all three kinds and its flags tell them apart.
            loot.ammo += b->IsAmmo ? 1 : 0;
            loot.money += b->IsMoney ? 1 : 0;
            loot.gold += b->IsGold ? 1 : 0;
        }
        return loot;
    }
    static std::vector<EnemyAI*> Mercenaries() {
        std::vector<EnemyAI*> all = test::EnemiesInWorld();
        // An enemy with none of the three weapon flags is no mercenary and is left out.
        std::erase_if(all, [](const EnemyAI* e) { return !e->PistolEnemy && !e->RifleEnemy && !e->MeleeEnemy; });
        return all;
    }

    SpawnManager* director = nullptr;
};

TEST_F(HelicopterDropsTest, ACrateShotOpenLeavesThreeMoneyOrGoldDropsAndFiveAmmunitionBoxes) {
    World();
    Entity& crate = *Spawn(content::kAirDropTemplate, {6.0f, 0.6f, 8.0f});
    Run(30);
    // The place is saved before the damage, so the count doesn't depend on the crate still being
    // there afterwards.
    const Vector3 at = crate.transform().position();
    crate.GetInParent<CrateDamageEntry>()->TakeDamage(60.0f);
    Run(30);  // the ammunition follows 0.2 s later
    const Loot loot = Count(at, 3.0f);
    EXPECT_EQ(loot.money + loot.gold, 3);
    EXPECT_EQ(loot.ammo, 5);
}

TEST_F(HelicopterDropsTest, ACrashedAttackHelicopterLeavesTenMoneyOrGoldDrops) {
    World();
    AttackHelicopter& heli = Helicopter({15.0f, 16.0f, 0.0f});
    Run(30);
    Hull(heli).GetDamage(heli.HP + 1.0f);
    ASSERT_TRUE(RunUntil(12.0f, [&] { return heli.Crashed; }));
    Run(10);
    // The wreck stays for 20 s after the landing, so its position can still be read here.
    const Loot loot = Count(heli.transform().position(), 4.0f);
    EXPECT_EQ(loot.money + loot.gold, 10);
    EXPECT_EQ(loot.ammo, 0);
}

TEST_F(HelicopterDropsTest, ASupplyRunDropsItsCrateWithASquadOfMercenariesAroundIt) {
    World();
    AttackHelicopter& heli = Helicopter({-40.0f, 28.0f, 0.0f}, true);
    Run(1);
    // The timer is shortened after the first frame, so nothing set during that frame can replace
    // the value.
    heli.droptimer = 0.5f;
    ASSERT_TRUE(RunUntil(20.0f, [&] { return heli.DroppedAirdrop; }));
    Run(1);
    const AirDrop* crate = Scene::Find<AirDrop>();
    ASSERT_NE(crate, nullptr);
    const std::vector<EnemyAI*> squad = Mercenaries();
    EXPECT_EQ(squad.size(), 4u);
    for (const EnemyAI* merc : squad) {
        Vector3 offset = merc->transform().position() - crate->transform().position();
        // The squad stands in a square of 5 m to each side of the crate, with 1 cm of tolerance.
        // The axes are checked separately because a corner is about 7 m away.
        EXPECT_LT(std::abs(offset.x), 5.01f);
        EXPECT_LT(std::abs(offset.z), 5.01f);
        // The helicopter flies above the drop point, so a search for ground from too high up could
        // put a mercenary on its hull.
        EXPECT_LT(merc->transform().position().y, 0.5f) << "on the ground, never on the helicopter overhead";
    }
}

}  // namespace
}  // namespace vl::testing
