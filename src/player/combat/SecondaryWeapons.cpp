#include "player/combat/SecondaryWeapons.h"

namespace vl {

VL_FIELDS(SecondaryWeapons, IsAction, IsKatana)
VL_OPERATIONS(SecondaryWeapons, Action, StopAction)

SecondaryWeapons::~SecondaryWeapons() = default;

void SecondaryWeapons::Action(float timer) {
    IsAction = true;
    Schedule("StopAction", timer);
}

void SecondaryWeapons::StopAction() {
    Cancel("StopAction");
    IsAction = false;
}

}  // namespace vl
