/*
 * Forwards each hit's damage unchanged to the helicopter, looked up on this object if none was
 * assigned; an empty reference drops the hit.
 */
#include "enemies/HelicopterHull.h"

#include "enemies/AttackHelicopter.h"

namespace vl {

VL_FIELDS(HelicopterHull, helicopter)

void HelicopterHull::OnCreate() {
    if (!helicopter) helicopter = Get<AttackHelicopter>();
}

void HelicopterHull::GetDamage(float damage) {
    if (AttackHelicopter* h = helicopter.Get()) h->GetDamage(damage);
}

}  // namespace vl
