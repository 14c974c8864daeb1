#include "economy/WeaponInventory.h"

#include "platform/core/Entity.h"
#include "platform/ui/Text.h"

namespace vl {

VL_FIELDS(WeaponInventory, Selected, Locked, Ammo)

// An entry without a lock overlay cannot show itself locked, so it counts as owned.
bool WeaponInventory::IsLocked() const { return Locked && Locked->activeSelf(); }

void WeaponInventory::ShowLocked(bool locked) const {
    if (Locked) Locked->SetActive(locked);
}

void WeaponInventory::ShowSelected(bool selected) const {
    if (Selected) Selected->SetActive(selected);
}

}  // namespace vl
