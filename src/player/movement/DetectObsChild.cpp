/*
 * Passes what touches this extra volume on to its parent sensor, setting the sensor's flag on stay
 * and clearing it on exit.
 */
#include "player/movement/DetectObsChild.h"

#include "platform/physics/Collider.h"
#include "player/movement/DetectObstruction.h"

namespace vl {

VL_FIELDS(DetectObsChild, parent)

void DetectObsChild::OnStart() { parent = GetInParent<DetectObstruction>(); }

void DetectObsChild::OnTriggerStay(Collider& other) {
    DetectObstruction* sensor = parent.Get();
    if (sensor == nullptr || other.isTrigger || RidesSameBody(*this, other)) return;
    Entity& object = other.entity();
    // Enemy bodies and ragdoll limbs never count as obstructions of a general volume.
    if (object.CompareTag("enemy") || object.CompareTag("RagdollColliders")) return;
    // With an empty tag every remaining solid object counts, while the sensor's own volume then
    // reports nothing.
    if (!sensor->ObjectTagName.empty() && !object.CompareTag(sensor->ObjectTagName)) return;
    sensor->Report(object);
}

// No filter applies here: any collider leaving clears the flag until the next qualifying stay.
void DetectObsChild::OnTriggerExit(Collider& /*other*/) {
    if (DetectObstruction* sensor = parent.Get()) sensor->Clear();
}

}  // namespace vl
