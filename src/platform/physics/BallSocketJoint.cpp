/*
 * Lists the two limits of the ball joint through VL_FIELDS; the inherited fields are listed in
 * Joint.cpp.
 */
#include "platform/physics/BallSocketJoint.h"

namespace vl {

VL_FIELDS(BallSocketJoint, swingLimit, twistLimit)

}  // namespace vl
