#include "player/combat/PlayerAttack.h"

namespace vl {

VL_FIELDS(PlayerAttack, isatk, isChoosingAbility)

PlayerAttack::~PlayerAttack() = default;

}  // namespace vl
