// Pickups as the player meets them in the Range: what each kind grants and announces, that only the
// player's collider collects, and how placed and dropped pickups stay, settle or vanish.
#include <gtest/gtest.h>

#include <map>

#include "content/PickupTemplates.h"
#include "economy/ShopFixture.h"
#include "flow/Levelmanager.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "world/AmmoBox.h"

namespace vl::testing {
namespace {

class PickupTest : public ShopTest {
protected:
    // The level is started here, so a test body finds the player and the level manager already in
    // the scene.
    PickupTest() { Play(); }

    [[nodiscard]] Entity& PlayerBody() const { return *Scene::Current().Find<Levelmanager>()->PlayerMovement; }
    // The player's position is its centre, 1 m above the soles. Pickups are placed relative to the
    // feet so that an offset of zero puts one within reach.
    [[nodiscard]] Vector3 Feet() const { return PlayerBody().transform().position() - Vector3(0.0f, 1.0f, 0.0f); }
    [[nodiscard]] const Text& Banner() const { return *Scene::Current().Find<Levelmanager>()->newplayer->NotificationText; }

    // A pickup of `templateName` at `at`, its kind and amounts set as a spawner sets them, then prepared.
    AmmoBox& Place(const char* templateName, const Vector3& at, bool placed, void (*set)(AmmoBox&) = nullptr) {
        // Order matters: the fields are filled in between creating the entity and calling Spawn(),
        // which prepares the pickup from them. `placed` decides whether it stays put without
        // physics or drops as a body. `set` is a plain function pointer, so a lambda passed here
        // cannot capture.
        Entity* e = Spawn(templateName, at);
        EXPECT_NE(e, nullptr);
        AmmoBox& box = *e->Get<AmmoBox>();
        box.Spawned = placed;
        if (set != nullptr) set(box);
        box.Spawn();
        return box;
    }
};

TEST_F(PickupTest, AMoneyPickupAddsItsAmountAndShowsAGreenBanner) {
    Prefs::SetInt("Money", 100);
    AmmoBox& box = Place(content::kMoneyBundleTemplate, Feet() + Vector3(0.0f, 0.0f, 3.0f), true,
                         [](AmmoBox& b) { b.MoneyAmmount = 25; });
    // Collecting destroys the pickup, after which the reference `box` must not be used. The Ref
    // turns false instead, and so can be tested afterwards.
    const Ref<AmmoBox> ref(box);
    Run(10);
    EXPECT_TRUE(ref);  // 3 m away: out of reach
    EXPECT_EQ(Prefs::GetInt("Money"), 100);
    // Moving the pickup to the player, not the player to the pickup, brings about the contact. The
    // 25 is then added to the 100 already held.
    box.transform().SetPosition(Feet());
    Run(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Prefs::GetInt("Money"), 125);
    EXPECT_EQ(Banner().text, "+25$");
    EXPECT_EQ(Banner().color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(PickupTest, EveryKindFlagGrantsItsKindAndTheLastBannerIsShown) {
    Prefs::SetInt("Gold", 3);
    AmmoBox& box = Place(content::kGoldPileTemplate, Feet(), true, [](AmmoBox& b) {
        b.IsAmmo = b.IsMoney = b.IsGold = true;
        b.MoneyAmmount = 40;
        b.GoldAmmount = 7;
    });
    // Key and amount are drawn at random and have to be copied now, because the box is gone once
    // it is collected.
    const std::string ammoKey = box.AmmoType;
    const int ammo = box.ammoAmount;
    Run(3);
    EXPECT_EQ(Prefs::GetInt(ammoKey), ammo);
    EXPECT_EQ(Prefs::GetInt("Money"), 40);
    // Gold adds to the 3 held before, 3 + 7 = 10. Its banner is the one left showing, so gold is
    // announced after the other two kinds.
    EXPECT_EQ(Prefs::GetInt("Gold"), 10);
    EXPECT_EQ(Banner().text, "+7G");
    EXPECT_EQ(Banner().color, (Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
}

TEST_F(PickupTest, AnAmmunitionBoxNamesTheShopsGunAndAddsItsRowsAmount) {
    Prefs::SetInt("R1Ammo", 5);
    // A fixed seed makes the draws repeat, so the search below takes the same number of tries on
    // each run.
    Random::SetSeed(3);
    // Drawn until a revolver box comes up: rows 10-19 of 94.
    AmmoBox* box = nullptr;
    // The kind cannot be asked for, so boxes are drawn and discarded until one fits. With 10
    // chances in 94, 200 tries are ample. They appear 30 m away so that none is collected, and the
    // rejected ones are destroyed at once.
    for (int i = 0; i < 200 && box == nullptr; ++i) {
        AmmoBox& b = Place(content::kAmmoBoxTemplate, Feet() + Vector3(0.0f, 0.0f, 30.0f), true);
        if (b.AmmoType == "R1Ammo") box = &b;
        else Scene::Current().DestroyNow(b.entity());
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ammoAmount, 20);
    EXPECT_EQ(box->currentGunName, "Revolver");
    EXPECT_FALSE(box->rb);  // ammunition never has physics
    // The models are picked by index: the revolver's is on, while the neighbouring ammunition
    // model and the money model stay off.
    EXPECT_TRUE(box->ammoboxGFX[1]->activeSelf());
    EXPECT_FALSE(box->ammoboxGFX[0]->activeSelf());
    EXPECT_FALSE(box->MoneyGFX->activeSelf());
    box->transform().SetPosition(Feet());
    Run(3);
    EXPECT_EQ(Prefs::GetInt("R1Ammo"), 25);
    EXPECT_EQ(Banner().text, "+20 Revolver Ammo");
    EXPECT_EQ(Banner().color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(PickupTest, AmmunitionKindsComeInTheirShareOfNinetyFourDraws) {
    Random::SetSeed(11);
    // A multiple of 94, so that the integer division below is exact: 9400 / 94 = 100 boxes for
    // each draw in the table.
    constexpr int kBoxes = 9400;
    std::map<std::string, int> seen;
    std::map<std::string, int> amounts;
    AmmoBox& box = Place(content::kAmmoBoxTemplate, Feet() + Vector3(0.0f, 0.0f, 30.0f), true);
    for (int i = 0; i < kBoxes; ++i) {
        // Preparing the same box again redraws its kind, which avoids creating thousands of
        // entities.
        box.Spawn();
        ++seen[box.AmmoType];
        amounts[box.AmmoType] = box.ammoAmount;
    }
    // The draws add up to 94. A change to one row's weight shifts the share of all the others, so
    // the whole table must be kept in step.
    const std::map<std::string, std::pair<int, int>> expected = {  // draws in 94, amount
        {"AR3Ammo", {9, 30}}, {"R1Ammo", {10, 20}},   {"SMG1Ammo", {5, 30}}, {"AR2Ammo", {5, 30}},
        {"H3Ammo", {5, 10}},  {"P2Ammo", {10, 20}},   {"SR1Ammo", {5, 10}},  {"S1Ammo", {5, 10}},
        {"SMG2Ammo", {10, 30}}, {"HR1Ammo", {10, 10}}, {"SMG3Ammo", {10, 30}}, {"MG2Ammo", {5, 50}},
        {"SRP1Ammo", {5, 10}}};
    // Catches a kind that is missing from the table, which the loop over the expected rows would
    // not notice.
    EXPECT_EQ(seen.size(), expected.size());
    for (const auto& [key, row] : expected) {
        const int share = kBoxes / 94 * row.first;
        // The tolerance is a fifth of the share: 10 draws expect 1000 boxes give or take 200, and
        // 5 draws expect 500 give or take 100.
        EXPECT_NEAR(seen[key], share, share / 5) << key;
        EXPECT_EQ(amounts[key], row.second) << key;
    }
}

TEST_F(PickupTest, OnlyThePlayersColliderCollects) {
    AmmoBox& box = Place(content::kMoneyBundleTemplate, Feet() + Vector3(4.0f, 0.0f, 4.0f), true,
                         [](AmmoBox& b) { b.MoneyAmmount = 50; });
    const Ref<AmmoBox> ref(box);
    const Vector3 at = box.transform().position();
    // An enemy walks through it.
    Entity& enemy = Scene::Current().CreateEntity("Zombie");
    enemy.SetTag("enemy");
    enemy.transform().SetPosition(at + Vector3(-3.0f, 1.0f, 0.0f));
    enemy.Add<CapsuleCollider>();
    Rigidbody& body = enemy.Add<Rigidbody>();
    // Without gravity the enemy keeps its height. At 3 m/s for 120 frames, or 2 s, it covers about
    // 6 m, from 3 m before the pickup to about 3 m past it.
    body.useGravity = false;
    body.SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    Run(120);
    EXPECT_GT(enemy.transform().position().x, at.x + 1.5f);  // it went through
    EXPECT_TRUE(ref);
    EXPECT_EQ(Prefs::GetInt("Money"), 0);
}

TEST_F(PickupTest, ADropThatComesToRestStaysAndOneStillFallingAt30SecondsVanishes) {
    const Vector3 onFloor = Feet() + Vector3(5.0f, 1.0f, 6.0f);
    AmmoBox& resting = Place(content::kMoneyBundleTemplate, onFloor, false);
    // The kind is not set through Place here: DropMoney marks the pickup as money and gives it its
    // amount, as checked below.
    resting.DropMoney(30);
    // Far beyond the Range's floor: it falls for ever.
    AmmoBox& falling = Place(content::kGoldPileTemplate, Feet() + Vector3(500.0f, 0.0f, 0.0f), false);
    const Ref<AmmoBox> rest(resting);
    const Ref<AmmoBox> fall(falling);
    ASSERT_TRUE(resting.rb);
    EXPECT_FALSE(resting.rb->isKinematic);
    EXPECT_TRUE(resting.IsMoney);
    EXPECT_EQ(resting.MoneyAmmount, 30);
    Run(60);  // 1 s: still in the air or tumbling, not yet allowed to freeze
    EXPECT_TRUE(resting.rb);
    Run(120);  // 3 s: settled and frozen where it lies
    ASSERT_TRUE(rest);
    // Freezing removes the body altogether, which is why the position can later be compared
    // exactly.
    EXPECT_FALSE(resting.rb);
    const Vector3 lies = resting.transform().position();
    EXPECT_LT(lies.y, onFloor.y);
    // Brings the total to 31 s, just past the 30 s limit. The frozen drop has outlived it, and the
    // falling one is gone.
    RunSeconds(28.0f);
    ASSERT_TRUE(rest);
    EXPECT_EQ(resting.transform().position(), lies);
    EXPECT_FALSE(fall);
}

TEST_F(PickupTest, APlacedPickupHasNoPhysicsAndStays) {
    AmmoBox& box = Place(content::kMoneyBundleTemplate, Feet() + Vector3(5.0f, 2.0f, 6.0f), true);
    const Ref<AmmoBox> ref(box);
    EXPECT_FALSE(box.rb);
    EXPECT_EQ(box.Get<Rigidbody>(), nullptr);
    const Vector3 at = box.transform().position();
    // Longer than the 30 s after which a falling drop vanishes, so this also shows that the limit
    // does not apply to placed pickups.
    RunSeconds(35.0f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(box.transform().position(), at);  // in the air, where it was placed
}

}  // namespace
}  // namespace vl::testing
