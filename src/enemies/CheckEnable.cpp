/*
 * Swaps an enemy's content against its check collider, one on while the other is off, and lists
 * the component in ActiveComponents while it is enabled.
 */
#include "enemies/CheckEnable.h"

#include "platform/core/ActiveComponents.h"
#include "platform/physics/SphereCollider.h"

namespace vl {

VL_FIELDS(CheckEnable, prefab, cc, IsEnabled)
VL_OPERATIONS(CheckEnable, Enable, Disable)

CheckEnable::~CheckEnable() = default;

// Sets the flag alone; content and collider stay as they were built.
void CheckEnable::OnStart() { IsEnabled = true; }

void CheckEnable::OnEnable() { ActiveComponents<CheckEnable>::Join(*this, listSlot_); }
void CheckEnable::OnDisable() { ActiveComponents<CheckEnable>::Leave(*this, listSlot_); }
void CheckEnable::OnDestroy() { ActiveComponents<CheckEnable>::Leave(*this, listSlot_); }

void CheckEnable::Enable() {
    if (Entity* content = prefab.Get()) content->SetActive(true);
    if (SphereCollider* check = cc.Get()) check->SetEnabled(false);
    IsEnabled = true;
}

// EnemyAI calls this while IsEnabled is true, then moves the enemy back to its initial position.
void CheckEnable::Disable() {
    if (Entity* content = prefab.Get()) content->SetActive(false);
    if (SphereCollider* check = cc.Get()) check->SetEnabled(true);
    IsEnabled = false;
}

}  // namespace vl
