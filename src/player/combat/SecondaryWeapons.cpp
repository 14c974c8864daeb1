#include "player/combat/SecondaryWeapons.h"

#include "platform/render/CameraShake.h"
#include "platform/store/Prefs.h"
#include "player/movement/PlayerRig.h"

namespace vl {

VL_FIELDS(SecondaryWeapons, IsAction, IsKnife, IsGrenade, IsBat, IsThrowingAxe, IsMolotov, IsKatana, IsRPG, IsGrapple,
          IsDrink, KnifeHealth, Grenade_Amount, BatHealth, Axe_Amount, Molotov_Amount, KatanaHealth, RPG_Ammo,
          Grapple_Ammo, Drink_Amount)
VL_OPERATIONS(SecondaryWeapons, Action, StopAction, Shake, ChangeSecondary, UpdateAmmo)

SecondaryWeapons::~SecondaryWeapons() = default;

void SecondaryWeapons::Action(float timer) {
    IsAction = true;
    Schedule("StopAction", timer);
}

void SecondaryWeapons::StopAction() {
    Cancel("StopAction");
    IsAction = false;
}

// Bare hands: a short, firm jolt.
void SecondaryWeapons::Shake() {
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(2.0f, 6.0f, 0.0f, 0.4f);
}

bool* SecondaryWeapons::KindFlag(int i) {
    bool* flags[kKinds] = {&IsKnife, &IsGrenade, &IsBat, &IsThrowingAxe, &IsMolotov, &IsKatana, &IsRPG, &IsGrapple, &IsDrink};
    return i >= 0 && i < kKinds ? flags[i] : nullptr;
}

int* SecondaryWeapons::KindCount(int i) {
    int* counts[kKinds] = {&KnifeHealth,  &Grenade_Amount, &BatHealth,    &Axe_Amount,  &Molotov_Amount,
                           &KatanaHealth, &RPG_Ammo,       &Grapple_Ammo, &Drink_Amount};
    return i >= 0 && i < kKinds ? counts[i] : nullptr;
}

void SecondaryWeapons::ChangeSecondary(int i) {
    for (int k = 0; k < kKinds; ++k) *KindFlag(k) = false;
    if (bool* flag = KindFlag(i)) *flag = true;
}

void SecondaryWeapons::UpdateAmmo() {
    for (int k = 0; k < kKinds; ++k) *KindCount(k) = Prefs::GetInt(kAmmoKeys[k]);
}

}  // namespace vl
