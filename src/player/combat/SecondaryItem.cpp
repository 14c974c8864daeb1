/*
 * Registers the tuning fields under their names and adds no behaviour of its own.
 */
#include "player/combat/SecondaryItem.h"

namespace vl {

VL_FIELDS(SecondaryItem, Kind, Projectile, ForwardSpeed, UpSpeed, Damage, Knockback, KnockbackMain, Reach,
          GrappleDistance, PullStrength, LiftSpeed, HookSpeed)

SecondaryItem::~SecondaryItem() = default;

}  // namespace vl
