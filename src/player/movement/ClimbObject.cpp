/*
 * Lists the climb object's four entity references; it has no behaviour.
 */
#include "player/movement/ClimbObject.h"

namespace vl {

VL_FIELDS(ClimbObject, StartObject, StartObject2, ObjPosReference, ObjPosReference2)

}  // namespace vl
