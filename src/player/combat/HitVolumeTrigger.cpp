/*
 * Relays trigger contacts to the listed blow detectors that are switched on at that moment; an
 * entry is treated like a stay, so a live blow gets it at once.
 */
#include "player/combat/HitVolumeTrigger.h"

#include "player/combat/AttackColliderDetect.h"

namespace vl {

VL_FIELDS(HitVolumeTrigger, detects)

HitVolumeTrigger::~HitVolumeTrigger() = default;

void HitVolumeTrigger::OnTriggerEnter(Collider& other) { OnTriggerStay(other); }

void HitVolumeTrigger::OnTriggerStay(Collider& other) {
    for (const Ref<AttackColliderDetect>& detect : detects)
        if (AttackColliderDetect* live = detect.Get(); live != nullptr && live->isActiveAndEnabled())
            live->OnTriggerStay(other);
}

}  // namespace vl
