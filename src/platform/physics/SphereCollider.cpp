/*
 * Describes a sphere collider as a shape whose radius travels in size.x.
 */
#include "platform/physics/SphereCollider.h"

namespace vl {

VL_FIELDS(SphereCollider, radius)

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.size = Vector3{radius, 0.0f, 0.0f};
    return d;
}

}  // namespace vl
