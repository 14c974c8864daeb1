/*
 * Runs the weapon shop and inventory screen on values kept in Prefs: balances, owned names,
 * selected names and ammunition totals. UpdateInventory is the central step: it repairs the stored
 * gun selection, redraws locks and texts and equips the stored weapons. ChoosePrimary and
 * ChooseSecondary equip an entry, or open the purchase dialog when its lock overlay is on. The
 * dialog leaves its list, entry and price in members that ConfirmBuyPrimary reads later, so it has
 * to be filled first. Ownership is judged from the overlays, which must therefore be refreshed
 * after the stored lists change.
 */
#include "economy/WeaponManager.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "economy/StoredCount.h"
#include "economy/WeaponInventory.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/SecondaryWeapons.h"

namespace vl {

VL_FIELDS(WeaponManager, PrimaryWeapons, WeaponsOnHand, Secondary, SecondaryWeapons, Primary_Names, Primary_Prices,
          Secondary_Prices, InventoryUI, MoneyScreen, moneyString, goldString, BuyConfirmationScreen, weaponImage, text,
          money, RefillAmmoScreen, HoldsWorld)
VL_OPERATIONS(WeaponManager, UpdateInventory, ChoosePrimary, ChooseSecondary, OpenBuyConfirmationPrimary,
              OpenBuyConfirmationSecondary, ConfirmBuyPrimary, RefillAmmo, RefillPrimaryAmmo, RefillSecondaryAmmo,
              OpenMoneyScreen, CloseMoneyScreen, OpenInventory, CloseInventory, OpenRefillScreen, CloseBuyConfirmation,
              CloseRefillScreen)

namespace {

// One row of a refill table: below `below`, add `add`; or, when `setTo` is not negative, store it.
struct RefillRule {
    int below = 0;
    int add = 0;
    int setTo = -1;
};

// Adds nothing even to a negative count, as its addition is zero too.
constexpr RefillRule kNever{0, 0, -1};
constexpr RefillRule kSet100{0, 0, 100};

// The starting pistol keeps its own endless reserve and is never refilled.
constexpr RefillRule kPrimaryRefills[] = {kNever,      {300, 150}, {100, 50},  {400, 200}, {300, 150},
                                          {60, 30},    {100, 70},  {100, 50},  {60, 30},   {400, 200},
                                          {100, 50},   {400, 200}, {600, 300}, {100, 50}};
// Both tables are indexed by an entry's position in its inventory list, so reordering a list or a
// table changes which weapon gets which refill.
constexpr RefillRule kSecondaryRefills[] = {kSet100, {10, 5}, kSet100, {40, 20}, {10, 5},
                                            kSet100, {10, 5}, {50, 25}, {10, 5}};

constexpr Color kMoneyColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kGoldColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
// A price that cannot be read must never make a weapon free: it is one no balance reaches.
constexpr int kUnaffordable = std::numeric_limits<int>::max();

void Apply(const RefillRule& rule, const std::string& key) {
    // A set rule ignores the present count and can lower it: 130 under kSet100 becomes 100.
    if (rule.setTo >= 0) {
        Prefs::SetInt(key, rule.setTo);
        return;
    }
    // A single comparison and addition: 299 becomes 449.
    if (Prefs::GetInt(key) < rule.below) AddStoredInt(key, rule.add);
}

// The whole number before the first `mark` of a price text such as "500$".
int PriceBefore(const std::string& price, std::size_t mark) {
    std::size_t begin = 0;
    std::size_t end = mark;
    while (begin < end && std::isspace(static_cast<unsigned char>(price[begin])) != 0) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(price[end - 1])) != 0) --end;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(price.data() + begin, price.data() + end, value);
    // The digits must fill the whole trimmed text: "500$" gives 500, while "1,000$" stops at the
    // comma and is refused. A number beyond the int range reports an error, and a negative one
    // parses but is turned down here.
    if (ec != std::errc() || ptr != price.data() + end || begin == end || value < 0) {
        Log::Warn("SHOP: the price " + Log::Quote(price) + " is not a whole number before its mark; it cannot be bought");
        return kUnaffordable;
    }
    return value;
}

void SetActive(const Ref<Entity>& e, bool active) {
    if (e) e->SetActive(active);
}

// The commas on both sides keep a name from matching inside a longer one: ",P10," does not contain
// ",P1,".
bool ContainsPrimary(const std::string& unlocked, const std::string& name) {
    return unlocked.find("," + name + ",") != std::string::npos;
}

}  // namespace

// Null means either an ID outside the list, which is logged, or a slot whose reference is empty,
// which is not; callers have to check for it.
WeaponInventory* WeaponManager::Entry(const std::vector<Ref<WeaponInventory>>& list, int ID) const {
    if (ID < 0 || static_cast<std::size_t>(ID) >= list.size()) {
        Log::Warn("SHOP: there is no entry " + std::to_string(ID) + " in a list of " + std::to_string(list.size()));
        return nullptr;
    }
    return list[static_cast<std::size_t>(ID)].Get();
}

void WeaponManager::OnStart() {
    // This equips the stored weapons as well as filling the texts, so play starts with them in
    // hand.
    UpdateInventory();
    SetActive(InventoryUI, false);
}

void WeaponManager::OnFrame() {
    // The key does not toggle: on an open screen it only refreshes the contents.
    if (Input::KeyDown(kInventoryKey)) OpenInventory();
}

void WeaponManager::OpenInventory() {
    // Only a change from closed to open records the cursor. A repeated call would otherwise record
    // the cursor already freed here, and CloseInventory would not lock it again.
    if (InventoryUI && !InventoryUI->activeSelf()) {
        // The screen is worked with the pointer; the look takes it back when the screen closes.
        cursorWasLocked_ = Input::CursorLocked();
        Input::SetCursorLocked(false);
        if (HoldsWorld) scene().HoldWorld(this, true);
    }
    SetActive(InventoryUI, true);
    OpenMoneyScreen();
    UpdateInventory();
}

void WeaponManager::CloseInventory() {
    // Read before the screen is switched off, because only a close that ends an open screen may
    // give the cursor back.
    const bool wasOpen = InventoryUI && InventoryUI->activeSelf();
    SetActive(InventoryUI, false);
    SetActive(BuyConfirmationScreen, false);
    SetActive(RefillAmmoScreen, false);
    if (wasOpen && cursorWasLocked_) Input::SetCursorLocked(true);
    cursorWasLocked_ = false;
    // Released whatever HoldsWorld says, so a hold taken before that flag was changed does not
    // stay behind.
    scene().HoldWorld(this, false);
}

void WeaponManager::UpdateInventory() {
    // The word class is needed: inside this class the member list SecondaryWeapons hides the type
    // of the same name.
    if (class SecondaryWeapons* slot = Secondary.Get()) slot->UpdateAmmo();
    for (const Ref<WeaponInventory>& entry : PrimaryWeapons)
        if (entry && entry->Ammo) entry->Ammo->text = std::to_string(Prefs::GetInt(entry->AmmoKey()));

    std::string current = Prefs::GetString("CurrentPrimary");
    std::string unlocked = Prefs::GetString("PrimaryUnlocked");
    // An empty list is seeded with its outer commas, because ContainsPrimary looks for a name
    // between two of them.
    if (unlocked.empty()) {
        unlocked = ",P1,";
        Prefs::SetString("PrimaryUnlocked", unlocked);
    }
    if (current.empty()) {
        current = kDefaultPrimary;
        Prefs::SetString("CurrentPrimary", current);
    }
    // A stored selection that names no owned entry would leave the player empty-handed or open the
    // purchase dialog on its own: the starting pistol, always owned, is equipped instead.
    bool currentOwned = false;
    for (const Ref<WeaponInventory>& entry : PrimaryWeapons)
        if (entry && entry->name() == current && ContainsPrimary(unlocked, current)) currentOwned = true;
    // With no entries to compare against, ownership cannot be judged here, so the stored choice is
    // left alone.
    if (!currentOwned && !PrimaryWeapons.empty()) {
        if (current != kDefaultPrimary) {
            Log::Warn("SHOP: the stored gun " + Log::Quote(current) + " is not owned; the starting pistol is equipped");
            current = kDefaultPrimary;
            Prefs::SetString("CurrentPrimary", current);
        }
        // Appending X to ",P3," gives ",P3,,X,"; the doubled comma does not disturb the search.
        if (!ContainsPrimary(unlocked, current)) {
            unlocked += "," + current + ",";
            Prefs::SetString("PrimaryUnlocked", unlocked);
        }
    }
    for (std::size_t i = 0; i < PrimaryWeapons.size(); ++i) {
        WeaponInventory* entry = PrimaryWeapons[i].Get();
        if (entry == nullptr) continue;
        // The overlay is set before ChoosePrimary runs below, since that reads it through IsLocked
        // and would open the purchase dialog on a stale lock.
        entry->ShowLocked(!ContainsPrimary(unlocked, entry->name()));
        if (entry->name() != current) continue;
        entry->ShowSelected(true);
        if (i < WeaponsOnHand.size()) SetActive(WeaponsOnHand[i], true);
        // Clears the highlights and guns of all entries, then switches this one on again, so
        // nothing from an earlier selection remains.
        ChoosePrimary(static_cast<int>(i));
    }

    for (const Ref<WeaponInventory>& entry : SecondaryWeapons)
        if (entry && entry->Ammo) entry->Ammo->text = std::to_string(Prefs::GetInt(entry->AmmoKey()));
    const std::string currentSecondary = Prefs::GetString("CurrentSecondary");
    const std::string secondaryUnlocked = Prefs::GetString("SecondaryUnlocked");
    for (std::size_t i = 0; i < SecondaryWeapons.size(); ++i) {
        WeaponInventory* entry = SecondaryWeapons[i].Get();
        if (entry == nullptr) continue;
        // Owned secondaries are stored as names run together, as in "KnifeBat", and searched as
        // plain text, so no name may occur inside another.
        entry->ShowLocked(secondaryUnlocked.find(entry->name()) == std::string::npos);
        if (entry->name() != currentSecondary) continue;
        entry->ShowSelected(true);
        if (class SecondaryWeapons* slot = Secondary.Get()) slot->ChangeSecondary(static_cast<int>(i));
    }
}

void WeaponManager::ChoosePrimary(int ID) {
    WeaponInventory* chosen = Entry(PrimaryWeapons, ID);
    if (chosen == nullptr) return;
    // A locked entry leaves the present selection untouched, both on screen and in Prefs.
    if (chosen->IsLocked()) {
        OpenBuyConfirmationPrimary(ID);
        return;
    }
    for (const Ref<WeaponInventory>& entry : PrimaryWeapons)
        if (entry) entry->ShowSelected(false);
    for (const Ref<Entity>& gun : WeaponsOnHand) SetActive(gun, false);
    chosen->ShowSelected(true);
    const auto index = static_cast<std::size_t>(ID);
    // Without the player's guns (the menu) the entry's name is the gun's.
    std::string gunName = chosen->name();
    if (index < WeaponsOnHand.size() && WeaponsOnHand[index]) {
        WeaponsOnHand[index]->SetActive(true);
        gunName = WeaponsOnHand[index]->name();
    }
    // UpdateInventory compares this text with the entry names, so a gun object must bear the same
    // name as its entry; otherwise the choice counts as not owned and falls back to the default.
    Prefs::SetString("CurrentPrimary", gunName);
}

void WeaponManager::ChooseSecondary(int ID) {
    WeaponInventory* chosen = Entry(SecondaryWeapons, ID);
    if (chosen == nullptr) return;
    if (chosen->IsLocked()) {
        OpenBuyConfirmationSecondary(ID);
        return;
    }
    for (const Ref<WeaponInventory>& entry : SecondaryWeapons)
        if (entry) entry->ShowSelected(false);
    chosen->ShowSelected(true);
    Prefs::SetString("CurrentSecondary", chosen->name());
    if (class SecondaryWeapons* slot = Secondary.Get()) slot->ChangeSecondary(ID);
}

void WeaponManager::OpenBuyConfirmationPrimary(int ID) { OpenBuyConfirmation(false, ID); }
void WeaponManager::OpenBuyConfirmationSecondary(int ID) { OpenBuyConfirmation(true, ID); }

void WeaponManager::OpenBuyConfirmation(bool secondary, int ID) {
    WeaponInventory* entry = Entry(secondary ? SecondaryWeapons : PrimaryWeapons, ID);
    if (entry == nullptr) return;
    // ConfirmBuyPrimary serves both kinds and learns from this flag which list primaryID points
    // into.
    buyingSecondary = secondary;
    const auto i = static_cast<std::size_t>(ID);
    // A secondary is offered by its object name, a gun by its display name.
    const std::string name = !secondary && i < Primary_Names.size() ? Primary_Names[i] : entry->name();
    const std::vector<std::string>& prices = secondary ? Secondary_Prices : Primary_Prices;
    const std::string price = i < prices.size() ? prices[i] : std::string();
    SetActive(BuyConfirmationScreen, true);
    if (Image* picture = weaponImage.Get())
        if (const Image* own = entry->Get<Image>()) picture->sprite = own->sprite;
    if (text) text->text = "Buy " + name + " for";
    if (money) money->text = price;
    // A price with neither mark keeps the previous dialog's prices.
    if (const std::size_t mark = price.find('$'); mark != std::string::npos) {
        if (money) money->color = kMoneyColor;
        // Zeroing the other currency makes its check pass and its payment nothing: "500$" asks for
        // 500 money and 0 gold.
        priceMoney = PriceBefore(price, mark);
        priceGold = 0;
    }
    if (const std::size_t mark = price.find('G'); mark != std::string::npos) {
        if (money) money->color = kGoldColor;
        priceMoney = 0;
        priceGold = PriceBefore(price, mark);
    }
    primaryID = ID;
}

void WeaponManager::ConfirmBuyPrimary() {
    const std::vector<Ref<WeaponInventory>>& list = buyingSecondary ? SecondaryWeapons : PrimaryWeapons;
    WeaponInventory* entry = Entry(list, primaryID);
    const int balance = Prefs::GetInt("Money");
    const int gold = Prefs::GetInt("Gold");
    // An entry that is owned already is not paid for twice (a second press on a dialog still open).
    if (entry != nullptr && entry->IsLocked() && balance >= priceMoney && gold >= priceGold) {
        SetActive(BuyConfirmationScreen, false);
        // The payment, the ownership and the first refill are one stored change.
        const PrefsBatch purchase;
        // Both balances are written whichever currency is asked for; the unused price is zero, so
        // that balance keeps its value.
        Prefs::SetInt("Money", balance - priceMoney);
        Prefs::SetInt("Gold", gold - priceGold);
        if (buyingSecondary) {
            Prefs::SetString("SecondaryUnlocked", Prefs::GetString("SecondaryUnlocked") + entry->name());
            RefillSecondaryAmmo(primaryID);
        } else {
            // Only a trailing comma is added because the stored list already ends in one: ",P1,"
            // becomes ",P1,P4,".
            Prefs::SetString("PrimaryUnlocked", Prefs::GetString("PrimaryUnlocked") + entry->name() + ",");
            RefillPrimaryAmmo(primaryID);
        }
    }
    // Runs after a refused purchase too. After a successful one it takes the lock overlay off,
    // which is what makes IsLocked report the entry as owned.
    UpdateInventory();
    OpenMoneyScreen();
}

void WeaponManager::RefillPrimaryAmmo(int ID) {
    // An ID beyond the table gets no refill and no warning, so an inventory list may be longer
    // than its table.
    if (ID < 0 || static_cast<std::size_t>(ID) >= std::size(kPrimaryRefills)) return;
    if (WeaponInventory* entry = Entry(PrimaryWeapons, ID)) Apply(kPrimaryRefills[ID], entry->AmmoKey());
    UpdateGunsAmmo();
}

void WeaponManager::RefillSecondaryAmmo(int ID) {
    if (ID < 0 || static_cast<std::size_t>(ID) >= std::size(kSecondaryRefills)) return;
    if (WeaponInventory* entry = Entry(SecondaryWeapons, ID)) Apply(kSecondaryRefills[ID], entry->AmmoKey());
}

void WeaponManager::RefillAmmo() {
    const int balance = Prefs::GetInt("Money");
    if (balance > kRefillPrice) {
        // Lives to the end of the block, so the payment and the refills below are stored as one
        // change.
        const PrefsBatch refill;
        Prefs::SetInt("Money", balance - kRefillPrice);
        // One price covers both lists. What an owned entry gains depends on its own row: with
        // {300, 150}, a count of 120 becomes 270 and a count of 300 stays.
        for (std::size_t i = 0; i < PrimaryWeapons.size(); ++i)
            if (PrimaryWeapons[i] && !PrimaryWeapons[i]->IsLocked()) RefillPrimaryAmmo(static_cast<int>(i));
        for (std::size_t i = 0; i < SecondaryWeapons.size(); ++i)
            if (SecondaryWeapons[i] && !SecondaryWeapons[i]->IsLocked()) RefillSecondaryAmmo(static_cast<int>(i));
        SetActive(RefillAmmoScreen, false);
    }
    UpdateInventory();
    OpenMoneyScreen();
    if (class SecondaryWeapons* slot = Secondary.Get()) slot->UpdateAmmo();
    UpdateGunsAmmo();
}

// Empty slots and guns without a NewWeapon component are passed over, so the list may hold either.
void WeaponManager::UpdateGunsAmmo() {
    for (const Ref<Entity>& gun : WeaponsOnHand)
        if (gun)
            if (NewWeapon* weapon = gun->Get<NewWeapon>()) weapon->UpdateAmmo();
}

// Doubles as the refresh of the balances: it rereads both from Prefs, so it has to follow any
// change to them that should be seen.
void WeaponManager::OpenMoneyScreen() {
    SetActive(MoneyScreen, true);
    if (moneyString) moneyString->text = std::to_string(Prefs::GetInt("Money")) + "$";
    if (goldString) goldString->text = std::to_string(Prefs::GetInt("Gold")) + "G";
}

void WeaponManager::CloseMoneyScreen() { SetActive(MoneyScreen, false); }

void WeaponManager::OpenRefillScreen() { SetActive(RefillAmmoScreen, true); }
void WeaponManager::CloseBuyConfirmation() { SetActive(BuyConfirmationScreen, false); }
void WeaponManager::CloseRefillScreen() { SetActive(RefillAmmoScreen, false); }

}  // namespace vl
