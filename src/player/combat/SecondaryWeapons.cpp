#include "player/combat/SecondaryWeapons.h"

namespace vl {

VL_FIELDS(SecondaryWeapons, IsAction)

SecondaryWeapons::~SecondaryWeapons() = default;

}  // namespace vl
