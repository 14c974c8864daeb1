// The shop as the player meets it in the Range: what a fresh store owns, buying with each currency,
// equipping, the ownership lists as stored, refills and the screen opened with Z.
#include <gtest/gtest.h>

#include "content/MainMenuScene.h"
#include "economy/RewardedAdsButton.h"
#include "economy/ShopFixture.h"
#include "flow/Levelmanager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl::testing {
namespace {

// Nothing is stored before Play(), so the unlocked list and the current weapon checked here must
// have been written while the scene started.
TEST_F(ShopTest, AFreshStoreOwnsAndHoldsOnlyTheStartingPistol) {
    Play();
    EXPECT_EQ(Prefs::GetString("PrimaryUnlocked"), ",P1,");
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "P1");
    EXPECT_FALSE(Primary("P1").IsLocked());
    EXPECT_TRUE(Primary("P1").Selected->activeSelf());
    // ActiveGuns() adds a space after each name, so "P1 " also proves that no second gun is
    // active.
    EXPECT_EQ(ActiveGuns(), "P1 ");
    for (const Ref<WeaponInventory>& entry : shop().PrimaryWeapons) {
        EXPECT_EQ(entry->IsLocked(), entry->name() != "P1") << entry->name();
    }
    for (const Ref<WeaponInventory>& entry : shop().SecondaryWeapons) EXPECT_TRUE(entry->IsLocked()) << entry->name();
    EXPECT_EQ(Prefs::GetString("CurrentSecondary"), "");
    EXPECT_FALSE(shop().InventoryUI->activeSelf());
}

// One row is the stored state before a purchase and the state expected after it. A refused
// purchase repeats its starting numbers: AR3 with 499$ of the 500$ needed keeps 499, and the 9999
// gold beside it does not help.
struct Purchase {
    const char* entry;
    bool secondary;
    int money, gold;      // before
    int ammoBefore;
    bool bought;
    int moneyAfter, goldAfter;
    // The reserve changes differently by weapon. AR3 gains 150, so 299 becomes 449; the knife is
    // set to 100 even from 250; the grenade goes from 9 to 14 but stays at 12 when it starts
    // there.
    int ammoAfter;
};

class Purchases : public ShopTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Purchases, PayOnceOwnAndRefillOrChangeNothing) {
    const Purchase& p = GetParam();
    // Ammunition is stored under the entry's name plus "Ammo", for example "AR3Ammo".
    const std::string ammoKey = std::string(p.entry) + "Ammo";
    Prefs::SetInt("Money", p.money);
    Prefs::SetInt("Gold", p.gold);
    Prefs::SetInt(ammoKey, p.ammoBefore);
    Play();
    Buy(p.entry, p.secondary);
    EXPECT_EQ(Prefs::GetInt("Money"), p.moneyAfter);
    EXPECT_EQ(Prefs::GetInt("Gold"), p.goldAfter);
    EXPECT_EQ(Prefs::GetInt(ammoKey), p.ammoAfter);
    WeaponInventory& entry = p.secondary ? SecondaryEntry(p.entry) : Primary(p.entry);
    EXPECT_EQ(entry.IsLocked(), !p.bought);
    // A failed purchase leaves its dialog open; a bought weapon is not equipped by itself.
    EXPECT_EQ(shop().BuyConfirmationScreen->activeSelf(), !p.bought);
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "P1");
    const std::string list = Prefs::GetString(p.secondary ? "SecondaryUnlocked" : "PrimaryUnlocked");
    // The two lists are stored in different forms. Primary names stand between commas and begin
    // with the pistol, so buying AR3 gives ",P1,AR3,"; the secondary list starts empty and takes
    // the bare name, so buying the knife gives "Knife".
    const std::string unchanged = p.secondary ? "" : ",P1,";
    const std::string appended = p.secondary ? std::string(p.entry) : ",P1," + std::string(p.entry) + ",";
    EXPECT_EQ(list, p.bought ? appended : unchanged);
    // The labels are checked on refused purchases too, where they must still show the untouched
    // balances.
    EXPECT_EQ(shop().moneyString->text, std::to_string(p.moneyAfter) + "$");
    EXPECT_EQ(shop().goldString->text, std::to_string(p.goldAfter) + "G");
}

// AR3 500$, H3 20G, Knife 150$, Grenade 250$, Katana 15G.
INSTANTIATE_TEST_SUITE_P(ShopTable, Purchases,
                         ::testing::Values(Purchase{"AR3", false, 600, 0, 0, true, 100, 0, 150},
                                           Purchase{"AR3", false, 500, 7, 0, true, 0, 7, 150},
                                           Purchase{"AR3", false, 499, 9999, 0, false, 499, 9999, 0},
                                           Purchase{"AR3", false, 600, 0, 299, true, 100, 0, 449},
                                           Purchase{"H3", false, 50, 20, 0, true, 50, 0, 30},
                                           Purchase{"H3", false, 99999, 19, 0, false, 99999, 19, 0},
                                           Purchase{"Knife", true, 150, 0, 250, true, 0, 0, 100},
                                           Purchase{"Grenade", true, 300, 0, 12, true, 50, 0, 12},
                                           Purchase{"Grenade", true, 300, 0, 9, true, 50, 0, 14},
                                           Purchase{"Katana", true, 5000, 14, 0, false, 5000, 14, 0},
                                           Purchase{"Katana", true, 0, 15, 0, true, 0, 0, 100}));

// The first press pays 500 of 2000 and closes the dialog. The second call reaches the shop
// directly with no dialog open, so a repeated sale would show as 1000$, a second AR3 in the list
// or 300 rounds.
TEST_F(ShopTest, ASecondPressOnTheBuyButtonDoesNotPayAgain) {
    Prefs::SetInt("Money", 2000);
    Play();
    shop().ChoosePrimary(PrimaryIndex("AR3"));
    shop().ConfirmBuyPrimary();
    shop().ConfirmBuyPrimary();
    EXPECT_EQ(Prefs::GetInt("Money"), 1500);
    EXPECT_EQ(Prefs::GetString("PrimaryUnlocked"), ",P1,AR3,");
    EXPECT_EQ(Prefs::GetInt("AR3Ammo"), 150);
}

TEST_F(ShopTest, AnUnreadablePriceNeverSellsForNothing) {
    Prefs::SetInt("Money", 2000);
    Play();
    // The price is replaced after Play() because shop() and PrimaryIndex() need the shop that
    // Play() finds. "free$" carries the dollar mark but no number, and must not be taken as a
    // price of zero.
    shop().Primary_Prices[PrimaryIndex("AR3")] = "free$";
    Buy("AR3");
    EXPECT_TRUE(Primary("AR3").IsLocked());
    EXPECT_EQ(Prefs::GetInt("Money"), 2000);
    // A price with neither mark keeps the previous dialog's price.
    shop().Primary_Prices[PrimaryIndex("R1")] = "300";
    // The SMG1 dialog comes first to leave 400 behind. Opening R1 with the unmarked "300" then
    // moves the dialog's index to R1 while its money price stays 400, not 300.
    shop().ChoosePrimary(PrimaryIndex("SMG1"));  // 400$
    shop().ChoosePrimary(PrimaryIndex("R1"));
    EXPECT_EQ(shop().dialogPriceMoney(), 400);
    EXPECT_EQ(shop().dialogIndex(), PrimaryIndex("R1"));
}

TEST_F(ShopTest, EquippingPutsTheChosenGunAloneInHandAndTheNextSceneKeepsIt) {
    Prefs::SetString("PrimaryUnlocked", ",P1,AR3,");
    // Secondary names are stored run together without a separator, so Grenade has to be recognised
    // in the middle of the string.
    Prefs::SetString("SecondaryUnlocked", "KnifeGrenade");
    Play();
    // On an owned entry ChoosePrimary() equips at once; the same call on a locked one opens the
    // buy dialog, as MG2 shows further down.
    shop().ChoosePrimary(PrimaryIndex("AR3"));
    EXPECT_EQ(ActiveGuns(), "AR3 ");
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "AR3");
    EXPECT_TRUE(Primary("AR3").Selected->activeSelf());
    EXPECT_FALSE(Primary("P1").Selected->activeSelf());
    shop().ChooseSecondary(SecondaryIndex("Grenade"));
    EXPECT_EQ(Prefs::GetString("CurrentSecondary"), "Grenade");
    // The two flags must change together: choosing the grenade sets one and leaves the other
    // clear.
    EXPECT_TRUE(shop().Secondary->IsGrenade);
    EXPECT_FALSE(shop().Secondary->IsKnife);

    // A locked entry opens its dialog and leaves the selection alone.
    shop().ChoosePrimary(PrimaryIndex("MG2"));
    EXPECT_TRUE(shop().BuyConfirmationScreen->activeSelf());
    EXPECT_EQ(shop().text->text, "Buy Machine Gun for");
    EXPECT_EQ(shop().money->text, "60G");
    // The mark after the number picks the currency: "60G" gives 60 gold and a money price of 0, so
    // nothing is left over from another dialog.
    EXPECT_EQ(shop().dialogPriceGold(), 60);
    EXPECT_EQ(shop().dialogPriceMoney(), 0);
    EXPECT_EQ(ActiveGuns(), "AR3 ");
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "AR3");

    // Loading the Range again gives shop() a new shop, so the rifle and the grenade have to come
    // back from the stored names.
    Play();
    EXPECT_EQ(ActiveGuns(), "AR3 ");
    EXPECT_TRUE(shop().Secondary->IsGrenade);
}

// The owned names are written as the test joins them, each followed by a space and in the shop's
// order, not the stored order.
struct OwnedList {
    const char* stored;
    const char* owned;  // the entries shown unlocked, in shop order
};

class OwnedLists : public ShopTest, public ::testing::WithParamInterface<OwnedList> {};

// Unknown names are skipped without stopping the reading, so AR3 after ZZZ still counts. A partial
// or longer match does not: AR30, SMG and AR unlock nothing. No current weapon is stored, so the
// pistol is in hand whatever else is owned.
TEST_P(OwnedLists, UnlockExactlyTheNamesBetweenCommas) {
    Prefs::SetString("PrimaryUnlocked", GetParam().stored);
    Play();
    std::string owned;
    for (const Ref<WeaponInventory>& entry : shop().PrimaryWeapons)
        if (!entry->IsLocked()) owned += entry->name() + " ";
    EXPECT_EQ(owned, GetParam().owned);
    EXPECT_EQ(ActiveGuns(), "P1 ");
}

// The filler is 1250 copies of an eight-letter unknown name, 10000 characters, so SMG3 is found
// only if the whole string is read. This must stay a named object defined above the rows, because
// a row keeps just the pointer from c_str().
const std::string kLongList = ",P1," + [] {
    std::string filler;
    while (filler.size() < 10000) filler += "NOTAGUN,";
    return filler;
}() + "SMG3,";

INSTANTIATE_TEST_SUITE_P(ShopTable, OwnedLists,
                         ::testing::Values(OwnedList{",P1,AR3,R1,", "P1 AR3 R1 "},
                                           OwnedList{",P1,ZZZ,AR3,", "P1 AR3 "},
                                           OwnedList{",P1,AR30,SMG,AR,", "P1 "},
                                           // Without its commas a name does not count; the pistol, always
                                           // owned, is added with its own, which closes the last name.
                                           OwnedList{"P1,AR3,R1", "P1 AR3 R1 "},
                                           OwnedList{kLongList.c_str(), "P1 SMG3 "}));

// SR1 is missing from the owned list, so loading must replace it both in hand and in the store.
// Choosing a locked gun normally opens the buy dialog, and that must not happen during loading.
TEST_F(ShopTest, AStoredGunThatIsNotOwnedFallsBackToThePistolWithoutADialog) {
    Prefs::SetString("CurrentPrimary", "SR1");
    Prefs::SetString("PrimaryUnlocked", ",P1,AR3,");
    Play();
    EXPECT_EQ(ActiveGuns(), "P1 ");
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "P1");
    EXPECT_FALSE(shop().BuyConfirmationScreen->activeSelf());
}

// A refill costs 100 but needs more than 100: 100$ is refused and 101$ leaves 1. The rifle gains
// 150 while below 300, so 299 becomes 449; at 300 it stays the same, yet the 100 is still taken.
struct Refill {
    int money;
    int ar3Before;
    int moneyAfter;
    int ar3After;
};

class Refills : public ShopTest, public ::testing::WithParamInterface<Refill> {};

TEST_P(Refills, CostMoreThanAHundredAndTopUpOnlyOwnedWeapons) {
    const Refill& r = GetParam();
    Prefs::SetInt("Money", r.money);
    Prefs::SetString("PrimaryUnlocked", ",P1,AR3,");
    Prefs::SetString("SecondaryUnlocked", "Knife");
    Prefs::SetInt("AR3Ammo", r.ar3Before);
    // The pistol and the knife start at odd small amounts, so a wrong top-up or a missing one
    // shows in the checks.
    Prefs::SetInt("P1Ammo", 3);
    Prefs::SetInt("KnifeAmmo", 7);
    Play();
    shop().OpenRefillScreen();
    shop().RefillAmmo();
    // This repeats the strict comparison the shop is expected to make; exactly 100 does not pay.
    const bool paid = r.money > 100;
    EXPECT_EQ(Prefs::GetInt("Money"), r.moneyAfter);
    EXPECT_EQ(Prefs::GetInt("AR3Ammo"), r.ar3After);
    EXPECT_EQ(Prefs::GetInt("P1Ammo"), 3);            // the pistol keeps its own reserve
    EXPECT_EQ(Prefs::GetInt("R1Ammo"), 0);            // not owned
    EXPECT_EQ(Prefs::GetInt("KnifeAmmo"), paid ? 100 : 7);
    EXPECT_EQ(Prefs::GetInt("GrenadeAmmo"), 0);       // not owned
    EXPECT_EQ(shop().RefillAmmoScreen->activeSelf(), !paid);
    // The knife is owned but never equipped here, and its health must still follow the stored
    // amount.
    EXPECT_EQ(shop().Secondary->KnifeHealth, paid ? 100 : 7);
    // The guns re-read their totals: the rifle's reserve is the new total less its magazine.
    const NewWeapon& rifle = *Gun("AR3").Get<NewWeapon>();
    // Adding the magazine back to the reserve lets the check hold whatever the magazine's size:
    // after 299 the two parts must make 449.
    EXPECT_EQ(rifle.backupAmmo + rifle.currentammo, r.ar3After);
    EXPECT_EQ(Primary("AR3").Ammo->text, std::to_string(r.ar3After));
}

INSTANTIATE_TEST_SUITE_P(ShopTable, Refills,
                         ::testing::Values(Refill{100, 0, 100, 0}, Refill{101, 0, 1, 150}, Refill{500, 299, 400, 449},
                                           Refill{500, 300, 400, 300}, Refill{0, 10, 0, 10}));

TEST_F(ShopTest, ZOpensTheScreenWithBothBalancesAndHoldsTheWorldUntilClosed) {
    Prefs::SetInt("Money", 1234);
    Prefs::SetInt("Gold", 56);
    Play();
    Tap(KeyCode::kZ);
    EXPECT_TRUE(shop().InventoryUI->activeSelf());
    EXPECT_TRUE(shop().MoneyScreen->activeSelf());
    EXPECT_EQ(shop().moneyString->text, "1234$");
    EXPECT_EQ(shop().goldString->text, "56G");
    EXPECT_TRUE(Scene::Current().worldPaused());
    // No frame runs between this call and the checks, so closing must hide the screen and release
    // the world within the call itself.
    shop().CloseInventory();
    EXPECT_FALSE(shop().InventoryUI->activeSelf());
    EXPECT_FALSE(Scene::Current().worldPaused());
}

// The pause menu and the shop hold the world each on their own account: leaving one leaves the other's hold.
TEST_F(ShopTest, ThePauseMenuAndTheShopEachKeepTheWorldStillUntilBothAreClosed) {
    Play();
    Levelmanager& hub = *Scene::Current().Find<Levelmanager>();
    Tap(KeyCode::kZ);
    // PauseButton() toggles: the first call pauses and the second resumes. The shop opened before
    // them must keep its hold through both.
    hub.PauseButton();
    hub.PauseButton();  // Resume
    EXPECT_TRUE(Scene::Current().worldPaused()) << "resuming with the shop open let the world go";
    // Now the order is reversed: the shop closes while the menu is open, and the world is released
    // only by the last toggle.
    hub.PauseButton();
    shop().CloseInventory();
    EXPECT_TRUE(Scene::Current().worldPaused()) << "closing the shop under the pause menu let the world go";
    hub.PauseButton();
    EXPECT_FALSE(Scene::Current().worldPaused());
}

// The pointer in window pixels, origin bottom left, at the centre of a widget.
Vector2 CentreOf(const Entity& e) { return e.Get<RectTransform>()->screenPivot(); }

TEST_F(ShopTest, APlayerBuysAndEquipsARifleAndAKnifeWithThePointerAndFiresTheRifle) {
    // 700$ covers both purchases: the rifle's 500 leaves 200, and the knife's 150 leaves 50.
    Prefs::SetInt("Money", 700);
    Play();
    // Moving, pressing and releasing each get a frame of their own, so the interface sees them as
    // separate steps. The position is worked out at the moment of the click, so the widget must
    // already be laid out.
    auto click = [&](const Entity& e) {
        Input::FeedPointer(CentreOf(e));
        Run(1);
        Input::FeedKey(KeyCode::kMouse0, true, InputFeed::Scripted);
        Run(1);
        Input::FeedKey(KeyCode::kMouse0, false, InputFeed::Scripted);
        Run(1);
    };
    Tap(KeyCode::kZ);
    click(Primary("AR3").entity());
    ASSERT_TRUE(shop().BuyConfirmationScreen->activeSelf());
    click(shop().BuyConfirmationScreen->transform().Find("Window/Buy")->entity());
    EXPECT_EQ(Prefs::GetInt("Money"), 200);
    EXPECT_FALSE(Primary("AR3").IsLocked());
    // The same entry is clicked again because buying does not equip; now that it is owned, the
    // click puts the rifle in hand.
    click(Primary("AR3").entity());
    EXPECT_EQ(ActiveGuns(), "AR3 ");
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "AR3");
    // The knife takes the same three clicks: open the dialog, buy, then equip.
    click(SecondaryEntry("Knife").entity());
    click(shop().BuyConfirmationScreen->transform().Find("Window/Buy")->entity());
    click(SecondaryEntry("Knife").entity());
    EXPECT_EQ(Prefs::GetInt("Money"), 50);
    EXPECT_EQ(Prefs::GetString("CurrentSecondary"), "Knife");
    EXPECT_TRUE(shop().Secondary->IsKnife);
    EXPECT_EQ(shop().Secondary->KnifeHealth, 100);
    // The shop must be closed before the shooting below, since the world is held while it is open.
    click(shop().InventoryUI->transform().Find("Close")->entity());
    EXPECT_FALSE(shop().InventoryUI->activeSelf());
    EXPECT_FALSE(Scene::Current().worldPaused());
    // The rifle fires from the player's hands.
    const NewWeapon& rifle = *Gun("AR3").Get<NewWeapon>();
    // The count is taken before G is held for ten frames. The check asks only for fewer rounds, so
    // it does not depend on the rate of fire.
    const int loaded = rifle.currentammo;
    Input::FeedKey(KeyCode::kG, true, InputFeed::Scripted);
    Run(10);
    Input::FeedKey(KeyCode::kG, false, InputFeed::Scripted);
    EXPECT_LT(rifle.currentammo, loaded);
}

}  // namespace
}  // namespace vl::testing

namespace vl::testing {
namespace {

TEST_F(ShopTest, AGunChosenInTheMenusShopIsInHandInThePlayScene) {
    ASSERT_TRUE(engine.LoadNow(content::kMainMenuSceneIndex));
    Run(2);  // past the menu's start-up maintenance of the store
    // The menu's shop has already started, so it has to pick up this list from the store
    // afterwards.
    Prefs::SetString("PrimaryUnlocked", ",P1,R1,");
    WeaponManager* menuShop = Scene::Current().Find<WeaponManager>(true);
    ASSERT_NE(menuShop, nullptr);
    // The menu has no guns in hand, so choosing one there can only be carried over through the
    // store.
    EXPECT_TRUE(menuShop->WeaponsOnHand.empty());
    Tap(KeyCode::kZ);
    EXPECT_TRUE(menuShop->InventoryUI->activeSelf());
    // The index is written out because PrimaryIndex() works on the fixture's shop, which is null
    // until Play() runs.
    menuShop->ChoosePrimary(2);  // R1
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "R1");
    // The menu pays rewards but has no interstitial breaks.
    EXPECT_FALSE(Scene::Current().Find<RewardedAdsButton>(true)->BreakInterstitial);
    // Play() leaves the menu scene, so menuShop must not be used after it.
    Play();
    EXPECT_EQ(ActiveGuns(), "R1 ");
}

}  // namespace
}  // namespace vl::testing
