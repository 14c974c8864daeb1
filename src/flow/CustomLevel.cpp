/*
 * Passes a browser entry's button presses to the manager above it, with the index that manager
 * gave it. Manager() repeats the lookup while the reference is empty, so a press need not wait for
 * OnStart.
 */
#include "flow/CustomLevel.h"

#include "flow/CustomLevelManager.h"

namespace vl {

VL_FIELDS(CustomLevel, levelindex)
VL_OPERATIONS(CustomLevel, SelectLevel, EditLevel)

void CustomLevel::OnStart() { customlevelmanager = entity().GetInParent<CustomLevelManager>(); }

CustomLevelManager* CustomLevel::Manager() {
    if (!customlevelmanager) customlevelmanager = entity().GetInParent<CustomLevelManager>();
    return customlevelmanager.Get();
}

void CustomLevel::SelectLevel() {
    if (CustomLevelManager* m = Manager()) m->Selectlevel(levelindex);
}

void CustomLevel::EditLevel() {
    if (CustomLevelManager* m = Manager()) m->EditLevel(levelindex);
}

}  // namespace vl
