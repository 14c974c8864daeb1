/*
 * Describes the capsule by packing radius into size.x and height into size.y, and replaces an
 * invalid direction with the y axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <string>

#include "platform/core/Log.h"

namespace vl {

VL_FIELDS(CapsuleCollider, radius, height, direction)

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.size = Vector3{radius, height, 0.0f};
    d.axis = direction;
    if (direction < 0 || direction > 2) {
        Log::Warn("Physics: capsule on '" + name() + "' has direction " + std::to_string(direction) +
                  "; using 1 (y)");
        // Writes the correction back despite the const method, so the next call finds 1 and does
        // not warn again.
        const_cast<CapsuleCollider*>(this)->direction = 1;
        d.axis = 1;
    }
    return d;
}

}  // namespace vl
