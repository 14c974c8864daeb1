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
// (within the segment's span) or into either end sphere. The capsule lies inside its infinite
// cylinder, so a side entry within the span is the capsule's first point, and one beyond an end can
// only go on into that end's sphere.
bool CapsuleEntry(int up, float radius, float halfHeight, const btVector3& o, const btVector3& d, float& t,
                  btVector3& normal) {
    // The two axes across the capsule, in ascending order; indexing by `up` only reads, since writing
    // one lane of a vector and reading it whole stalls on every capsule a shot crosses.
    const int u = up == 0 ? 1 : 0;
    const int v = up == 2 ? 1 : 2;
    const float r2 = radius * radius;
    const float oUp = o[up];
    const float across = o[u] * o[u] + o[v] * o[v];
    const float hh = halfHeight;
    const auto capCentre = [&](float sign) {
        btVector3 c(0, 0, 0);
        if (up == 0) c.setX(sign * hh);
        else if (up == 1) c.setY(sign * hh);
        else c.setZ(sign * hh);
        return c;
    };
    const btVector3 top = capCentre(1.0f);
    const btVector3 bottom = capCentre(-1.0f);
    if ((std::fabs(oUp) <= hh && across <= r2) || (o - top).length2() <= r2 || (o - bottom).length2() <= r2)
        return false;  // starts inside
    // The side: the ray and the axis seen along the axis, as a circle in the plane across it.
    const float pa = d[u] * d[u] + d[v] * d[v];
    const float pc = across - r2;
    bool tryTop = true;
    bool tryBottom = true;
    if (pc > 0.0f && pa >= kParallel) {
        const float pb = o[u] * d[u] + o[v] * d[v];
        const float disc = pb * pb - pa * pc;
        if (disc < 0.0f || pb >= 0.0f) return false;  // misses the infinite cylinder, so the capsule
        const float side = (-pb - std::sqrt(disc)) / pa;
        const float y = oUp + side * d[up];
        if (y >= -hh && y <= hh) {
            t = side;
            btVector3 n(0, 0, 0);
            n[u] = (o[u] + d[u] * side) / radius;
            n[v] = (o[v] + d[v] * side) / radius;
            normal = n;
            return true;
        }
        tryTop = y > hh;
        tryBottom = !tryTop;
    }
    bool found = false;
    for (const btVector3* centre : {tryTop ? &top : nullptr, tryBottom ? &bottom : nullptr}) {
        float end = 0.0f;
        if (centre != nullptr && SphereEntry(o - *centre, d, radius, end) && (!found || end < t)) {
            t = end;
            normal = (o - *centre + d * end) / radius;
            found = true;
        }
    }
    return found;
}

}  // namespace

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
