// Private to the physics folder: exact ray tests against the primitive shapes (box, sphere, capsule),
// for the all-hits ray, whose crowded lines of bodies Bullet's general convex cast makes slow.
#pragma once

#include <btBulletCollisionCommon.h>

namespace vl {

struct RayShapeHit {
    float fraction = 1.0f;  // along the segment from `from` to `to`
    btVector3 normal{0, 0, 0};  // world space, unit length
};

// Whether `shape` is one these tests answer for exactly.
[[nodiscard]] inline bool IsRayPrimitive(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// The segment's entry into a primitive shape at `pose`; false when it misses, starts inside, or
// enters beyond `to`.
[[nodiscard]] bool RayEntersPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                      const btVector3& to, RayShapeHit& hit);

}  // namespace vl
