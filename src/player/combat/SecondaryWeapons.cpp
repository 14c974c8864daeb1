#include "player/combat/SecondaryWeapons.h"

#include "platform/render/CameraShake.h"
#include "player/movement/PlayerRig.h"

namespace vl {

VL_FIELDS(SecondaryWeapons, IsAction, IsKatana)
VL_OPERATIONS(SecondaryWeapons, Action, StopAction, Shake)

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

}  // namespace vl
