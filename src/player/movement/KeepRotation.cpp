/*
 * Reapplies the saved world rotation at each physics step.
 */
#include "player/movement/KeepRotation.h"

namespace vl {

void KeepRotation::OnStart() { rotation_ = transform().rotation(); }

// Turns made between steps last until the next.
void KeepRotation::OnPhysicsStep() { transform().SetRotation(rotation_); }

}  // namespace vl
