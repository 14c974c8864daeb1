/*
 * A player entering the trigger writes this segment's progress and two flags into the rope, unless
 * the rope has canzipline unset or is already Attached.
 */
#include "player/movement/ZiplineCollider.h"

#include "platform/physics/Collider.h"
#include "player/movement/Zipline.h"

namespace vl {

VL_FIELDS(ZiplineCollider, RelativeSplineProgress)

void ZiplineCollider::OnTriggerEnter(Collider& other) {
    vl::Zipline* rope = Zipline.Get();
    if (rope == nullptr || !rope->canzipline || !other.entity().CompareTag("Player") || rope->Attached) return;
    rope->currentprogress = RelativeSplineProgress;
    rope->Attached = true;
    rope->StartZipline = true;
}

}  // namespace vl
