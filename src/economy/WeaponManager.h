// The inventory screen's logic, which is also the shop: 14 primary guns and 9 secondary weapons, owned
// ones equipped, locked ones bought for money or gold, ammunition refilled for 100 money. All its
// state lives in the stored preferences; a purchase or a refill is stored as one change.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vl {

class Image;
class SecondaryWeapons;
class Text;
class WeaponInventory;

class WeaponManager : public Component {
    VL_COMPONENT(WeaponManager)
public:
    static constexpr int kInventoryKey = 122;  // Z opens the screen
    static constexpr int kRefillPrice = 100;   // money; a balance must exceed it
    static constexpr const char* kDefaultPrimary = "P1";

    std::vector<Ref<WeaponInventory>> PrimaryWeapons;  // 14, in shop order
    std::vector<Ref<Entity>> WeaponsOnHand;            // the player's guns, parallel; empty without a player
    Ref<vl::SecondaryWeapons> Secondary;               // the player's secondary slot; none in the menu
    std::vector<Ref<WeaponInventory>> SecondaryWeapons;  // 9, in kind-number order
    std::vector<std::string> Primary_Names;            // display names, parallel to PrimaryWeapons
    std::vector<std::string> Primary_Prices;           // "500$" or "20G"
    std::vector<std::string> Secondary_Prices;
    Ref<Entity> InventoryUI;
    Ref<Entity> MoneyScreen;
    Ref<Text> moneyString;
    Ref<Text> goldString;
    Ref<Entity> BuyConfirmationScreen;
    Ref<Image> weaponImage;
    Ref<Text> text;
    Ref<Text> money;
    Ref<Entity> RefillAmmoScreen;
    bool HoldsWorld = false;  // the open screen holds the world still, as the pause menu does; default off

    void UpdateInventory();
    void ChoosePrimary(int ID);
    void ChooseSecondary(int ID);
    void OpenBuyConfirmationPrimary(int ID);
    void OpenBuyConfirmationSecondary(int ID);
    void ConfirmBuyPrimary();
    void RefillAmmo();
    void RefillPrimaryAmmo(int ID);
    void RefillSecondaryAmmo(int ID);
    void OpenMoneyScreen();
    void CloseMoneyScreen();
    // The screen's own buttons: the touch and menu entry, its close button, the dialogs' cancel buttons.
    void OpenInventory();
    void CloseInventory();
    void OpenRefillScreen();
    void CloseBuyConfirmation();
    void CloseRefillScreen();

    // The dialog's price and list, for the screen's texts and for tests.
    [[nodiscard]] int dialogPriceMoney() const { return priceMoney; }
    [[nodiscard]] int dialogPriceGold() const { return priceGold; }
    [[nodiscard]] int dialogIndex() const { return primaryID; }
    [[nodiscard]] bool dialogIsSecondary() const { return buyingSecondary; }

    void OnStart() override;
    void OnFrame() override;

private:
    void OpenBuyConfirmation(bool secondary, int ID);
    void UpdateGunsAmmo();
    [[nodiscard]] WeaponInventory* Entry(const std::vector<Ref<WeaponInventory>>& list, int ID) const;

    int priceMoney = 0;
    int priceGold = 0;
    int primaryID = 0;
    bool buyingSecondary = false;
    bool cursorWasLocked_ = false;
};

}  // namespace vl
