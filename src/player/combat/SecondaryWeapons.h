// The player's secondary weapons as the movement, the vitals and the inventory see them: the selected
// kind, the stored count of each kind and the use window that blocks the next use.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class CameraShaker;

class SecondaryWeapons : public Component {
    VL_COMPONENT(SecondaryWeapons)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~SecondaryWeapons() override;

    // Kind numbers, as the inventory's secondary list orders them.
    static constexpr int kKinds = 9;
    // Stored-count keys by kind number.
    static constexpr const char* kAmmoKeys[kKinds] = {"KnifeAmmo",   "GrenadeAmmo", "BatAmmo",
                                                      "ThrowingAxeAmmo", "MolotovAmmo", "KatanaAmmo",
                                                      "RPGAmmo",     "GrappleAmmo", "DrinkAmmo"};

    bool IsAction = false;  // a throw, swing or drink is under way: no landing roll starts
    // The selected kind; at most one is set.
    bool IsKnife = false, IsGrenade = false, IsBat = false, IsThrowingAxe = false, IsMolotov = false;
    bool IsKatana = false;  // also: each landed hit renews the use window
    bool IsRPG = false, IsGrapple = false, IsDrink = false;
    // Remaining uses and swings, loaded from the stored counts by UpdateAmmo.
    int KnifeHealth = 0, Grenade_Amount = 0, BatHealth = 0, Axe_Amount = 0, Molotov_Amount = 0;
    int KatanaHealth = 0, RPG_Ammo = 0, Grapple_Ammo = 0, Drink_Amount = 0;

    // Opens the use window for `timer` seconds; StopAction closes it.
    void Action(float timer);
    void StopAction();
    // The camera shake of a landed melee hit, as the weapon in hand gives it.
    void Shake();
    // Selects kind `i` (0-8); any other number leaves none selected.
    void ChangeSecondary(int i);
    // Loads the nine counts from the stored preferences (0 when absent).
    void UpdateAmmo();

private:
    [[nodiscard]] bool* KindFlag(int i);
    [[nodiscard]] int* KindCount(int i);

    Ref<CameraShaker> shaker_;
};

}  // namespace vl
