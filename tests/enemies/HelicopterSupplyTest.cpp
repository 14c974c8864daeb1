// The supply run: the helicopter climbs to 30 m and flies straight through where the player stood,
// drops a crate and a squad at one point a few seconds past it, speeds away and is gone. The crate
// comes down upright under its parachute, which shrinks away on the ground; shot open it leaves three
// money drops and five ammunition pickups.
#include <algorithm>

#include "enemies/HelicopterFixture.h"

namespace vl::testing {
namespace {

class HelicopterSupplyTest : public HelicopterTest {
protected:
    AirDrop* Crate() const { return Scene::Find<AirDrop>(); }
    // A crate standing on the ground `distance` metres ahead of the player's eyes.
    AirDrop& CrateAhead(float distance) {
        const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
        Entity* e = Spawn(content::kAirDropTemplate, {eye.x, 0.6f, eye.z + distance});
        EXPECT_NE(e, nullptr);
        Run(30);
        return *e->Get<AirDrop>();
    }
};

TEST_F(HelicopterSupplyTest, ItFliesThroughThePlayersPointDropsACrateAndASquadThereAndLeaves) {
    Field();
    AttackHelicopter& heli = Helicopter({-120.0f, 10.0f, 40.0f}, true);
    const Ref<Entity> root = &heli.entity();
    Run(1);
    const Vector3 target = heli.playerIni;
    heli.droptimer = 3.0f;
    PlacePlayer({30.0f, 0.0f, -30.0f});  // it keeps to where the player stood

    float highest = 0.0f;
    ASSERT_TRUE(RunUntil(40.0f, [&] {
        highest = std::max(highest, heli.transform().position().y);
        return heli.PassedPlayer;
    }));
    EXPECT_GT(heli.transform().position().y, 24.0f) << "at its flying height";
    EXPECT_LT(highest, 45.0f) << "it levels off";
    const Vector3 passed = heli.transform().position();
    EXPECT_LT(Vector3::Distance({passed.x, 0.0f, passed.z}, {target.x, 0.0f, target.z}), 5.0f);
    EXPECT_EQ(Crate(), nullptr);

    ASSERT_TRUE(RunUntil(4.0f, [&] { return heli.DroppedAirdrop; }));
    ASSERT_NE(Crate(), nullptr);
    ASSERT_EQ(drops->squads.size(), 1u);
    const Vector3 dropAt = Crate()->transform().position();
    EXPECT_LT(Vector3::Distance(drops->squads[0], dropAt), 1e-3f) << "the squad comes down with the crate";
    EXPECT_LT(Vector3::Distance(dropAt, heli.transform().position() + heli.transform().right() * 10.0f), 1.0f);
    const Vector3 line = (target - Vector3(-120.0f, 10.0f, 40.0f)).normalized();
    Vector3 heading = heli.rb->velocity();
    heading.y = 0.0f;
    EXPECT_GT(Vector3::Dot(heading.normalized(), Vector3(line.x, 0.0f, line.z).normalized()), 0.95f)
        << "straight along its line";
    EXPECT_GT(Vector3::Dot(heli.transform().Find(content::kModelName)->forward(), heading.normalized()), 0.9f)
        << "nose first";

    Run(60 * 5);  // 3 s past the drop it speeds away
    EXPECT_GT(heli.rb->velocity().magnitude(), 15.0f);
    ASSERT_TRUE(root);
    Run(60 * 10 + 10);  // 15 s past the drop
    EXPECT_FALSE(root);
    EXPECT_EQ(drops->squads.size(), 1u);
}

TEST_F(HelicopterSupplyTest, TheCrateComesDownUprightUnderItsParachuteWhichShrinksAwayOnTheGround) {
    Field();
    Entity& crate = *Spawn(content::kAirDropTemplate, {10.0f, 30.0f, 10.0f}, Quaternion::Euler(30.0f, 40.0f, 10.0f));
    AirDrop& drop = *crate.Get<AirDrop>();
    Entity& chute = *drop.parachuteGFX;
    Run(60);
    EXPECT_NEAR(crate.transform().up().y, 1.0f, 1e-3f) << "upright as it falls";
    EXPECT_LT(drop.rb->velocity().y, -1.0f);
    EXPECT_GT(drop.rb->velocity().y, -6.0f) << "slowed by the parachute";
    EXPECT_TRUE(chute.activeSelf());
    ASSERT_TRUE(RunUntil(20.0f, [&] { return drop.HitGround; }));
    EXPECT_FLOAT_EQ(drop.rb->drag, 1.0f);
    Run(30);  // half a second
    EXPECT_FALSE(chute.activeSelf()) << "shrunk away in about a third of a second";
    EXPECT_FLOAT_EQ(drop.scale, 0.0f);
}

TEST_F(HelicopterSupplyTest, TheCrateSurvivesFiftyDamageAndTheNextHitOpensItIntoItsLoot) {
    Field();
    AirDrop& crate = CrateAhead(6.0f);
    const Ref<Entity> root = &crate.entity();
    CrateDamageEntry& entry = *crate.entity().GetInParent<CrateDamageEntry>();
    entry.TakeDamage(30.0f);
    EXPECT_TRUE(HitMarkerFlashed());
    entry.TakeDamage(20.0f);
    Run(2);
    ASSERT_TRUE(root) << "exactly 50 leaves it whole";
    EXPECT_TRUE(drops->money.empty());
    entry.TakeDamage(0.5f);
    const Vector3 at = crate.transform().position();
    Run(1);
    EXPECT_FALSE(root);
    ASSERT_EQ(drops->money.size(), 3u);
    for (const Vector3& p : drops->money) EXPECT_LT(Vector3::Distance(p, at), 1e-3f);
    ASSERT_EQ(drops->ammo.size(), 1u);
    EXPECT_EQ(drops->ammo[0].amount, 5);
    EXPECT_LT(Vector3::Distance(drops->ammo[0].position, at), 1e-3f);
    Run(30);
    EXPECT_EQ(drops->money.size(), 3u) << "opened once";
}

// As the player meets it: two shots of the test gun (50 each) open a crate in front of them.
TEST_F(HelicopterSupplyTest, TheGunOpensACrateItShootsAt) {
    SpawnArmed();
    Hub(false);
    drops = &hub->entity().Add<DropDirector>();
    hub->spawnmanager = drops;
    Box("Ground", {0.0f, -0.49f, 0.0f}, {100.0f, 1.0f, 100.0f}, "Wall");
    AirDrop& crate = CrateAhead(5.0f);
    crate.transform().SetPosition(player->GetInChildren<Camera>(true)->transform().position() + Vector3(0.0f, 0.0f, 5.0f));
    crate.rb->isKinematic = true;
    const Ref<Entity> root = &crate.entity();
    Hold(kFire);
    Run(40);  // two shots at 0.3 s
    Hold(kFire, false);
    Run(2);
    EXPECT_FALSE(root);
    EXPECT_EQ(drops->money.size(), 3u);
    EXPECT_EQ(drops->ammo.size(), 1u);
}

}  // namespace
}  // namespace vl::testing
