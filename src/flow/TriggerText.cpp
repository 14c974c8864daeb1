/*
 * Looks up the caption's animator among its children at the start and passes the player's entering
 * and leaving on to it.
 */
#include "flow/TriggerText.h"

#include "platform/physics/Collider.h"

namespace vl {

void TriggerText::OnStart() { anim = GetInChildren<Animator>(); }

void TriggerText::OnTriggerEnter(Collider& other) { SetOn(other, true); }
void TriggerText::OnTriggerExit(Collider& other) { SetOn(other, false); }

void TriggerText::SetOn(Collider& other, bool on) {
    if (!other.entity().CompareTag("Player") || !anim) return;
    anim->SetBool("On", on);
}

}  // namespace vl
