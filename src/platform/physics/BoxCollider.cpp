/*
 * Describes the box by its full, unscaled size, leaving the other ShapeDesc members at their
 * defaults.
 */
#include "platform/physics/BoxCollider.h"

namespace vl {

VL_FIELDS(BoxCollider, size)

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = size;
    return d;
}

}  // namespace vl
