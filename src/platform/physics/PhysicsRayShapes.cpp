#include "platform/physics/PhysicsRayShapes.h"

#include <cmath>

namespace vl {
namespace {

constexpr float kParallel = 1e-12f;  // squared length below which a direction counts as parallel

// Entry of o + t d into the sphere of radius r at the origin; t > 0 only (a start inside misses).
bool SphereEntry(const btVector3& o, const btVector3& d, float r, float& t) {
    const float a = d.length2();
    const float c = o.length2() - r * r;
    if (c <= 0.0f || a < kParallel) return false;
    const float b = o.dot(d);
    const float disc = b * b - a * c;
    if (disc < 0.0f || b >= 0.0f) return false;
    t = (-b - std::sqrt(disc)) / a;
    return true;
}

bool BoxEntry(const btVector3& half, const btVector3& o, const btVector3& d, float& t, btVector3& normal) {
    float enter = -1.0f;
    float leave = 1.0e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || !(enter > 0.0f)) return false;  // parallel to every face, or starting inside
    t = enter;
    normal.setValue(0, 0, 0);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// A capsule is its segment swept by a sphere: the first entry into the side of the cylinder
// (within the segment's span) or into either end sphere.
bool CapsuleEntry(int up, float radius, float halfHeight, const btVector3& o, const btVector3& d, float& t,
                  btVector3& normal) {
    btVector3 top(0, 0, 0);
    top[up] = halfHeight;
    const float across = [&] {
        btVector3 p = o;
        p[up] = 0.0f;
        return p.length2();
    }();
    const float along = std::fabs(o[up]);
    const bool inside = (along <= halfHeight && across <= radius * radius) || (o - top).length2() <= radius * radius ||
                        (o + top).length2() <= radius * radius;
    if (inside) return false;
    bool found = false;
    btVector3 po = o;
    btVector3 pd = d;
    po[up] = 0.0f;
    pd[up] = 0.0f;
    float side = 0.0f;
    if (SphereEntry(po, pd, radius, side)) {
        const float y = o[up] + side * d[up];
        if (y >= -halfHeight && y <= halfHeight) {
            t = side;
            normal = (po + pd * side) / radius;
            found = true;
        }
    }
    for (const btVector3& centre : {top, -top}) {
        float end = 0.0f;
        if (SphereEntry(o - centre, d, radius, end) && (!found || end < t)) {
            t = end;
            normal = (o - centre + d * end) / radius;
            found = true;
        }
    }
    return found;
}

}  // namespace

bool IsRayPrimitive(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool RayEntersPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                        const btVector3& to, RayShapeHit& hit) {
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from;
    const btVector3 d = toLocal.getBasis() * (to - from);
    float t = 0.0f;
    btVector3 normal(0, 0, 0);
    bool entered = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            entered = BoxEntry(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, t, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            entered = SphereEntry(o, d, r, t);
            if (entered) normal = (o + d * t) / r;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            entered = CapsuleEntry(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), o, d, t, normal);
            break;
        }
        default: break;
    }
    if (!entered || t > 1.0f) return false;
    hit.fraction = t;
    hit.normal = (pose.getBasis() * normal).normalized();
    return true;
}

}  // namespace vl
