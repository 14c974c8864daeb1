/*
 * Does the geometry of placing and picking: rounds positions and angles to a step, finds the shift
 * that brings one box flush with its neighbours, and casts a ray against boxes or a horizontal
 * plane. The functions work on their arguments alone and keep nothing between calls. Boxes are
 * axis-aligned, so face snapping and picking can both treat one axis at a time.
 */
#include "flow/LevelEditorSnap.h"

#include <cmath>
#include <limits>

namespace vl::level {

namespace {

constexpr float kParallelEpsilon = 1e-6f;

// Overlap of two intervals with some give, so pieces side by side on a grid count as touching.
bool Overlaps(float minA, float maxA, float minB, float maxB) { return minA < maxB - 1e-4f && minB < maxA - 1e-4f; }

}  // namespace

float SnapTo(float value, float step) {
    // Written as a negated test so that a NaN step, like zero or a negative one, returns the value
    // unchanged instead of dividing by it.
    if (!(step > 0.0f)) return value;
    return std::round(value / step) * step;
}

Vector3 SnapToGrid(const Vector3& position, float step) {
    return {SnapTo(position.x, step), SnapTo(position.y, step), SnapTo(position.z, step)};
}

Vector3 SnapAngles(const Vector3& euler, float step) {
    Vector3 out;
    for (int axis = 0; axis < 3; ++axis) {
        // fmod keeps the sign: with step 15, -20 rounds to -15, stays -15 here, and becomes 345
        // below.
        float a = std::fmod(SnapTo(euler[axis], step), 360.0f);
        if (a < 0.0f) a += 360.0f;
        if (a >= 360.0f - 1e-3f) a = 0.0f;
        out[axis] = a + 0.0f;  // no negative zero in the text
    }
    return out;
}

Vector3 FaceSnapOffset(const Bounds3& moving, std::span<const Bounds3> others, float reach) {
    Vector3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        // Starting at the reach makes it the limit for the first candidate; each closer face then
        // tightens it.
        float best = reach;
        float chosen = 0.0f;
        for (const Bounds3& other : others) {
            if (!Overlaps(moving.min[u], moving.max[u], other.min[u], other.max[u]) ||
                !Overlaps(moving.min[v], moving.max[v], other.min[v], other.max[v]))
                continue;
            // The moving box's low face to the other's high face, or its high face to the other's low.
            const float candidates[] = {other.max[axis] - moving.min[axis], other.min[axis] - moving.max[axis]};
            for (const float d : candidates) {
                if (std::abs(d) <= best) {
                    best = std::abs(d);
                    chosen = d;
                }
            }
        }
        offset[axis] = chosen;
    }
    return offset;
}

std::optional<PickHit> Pick(const Ray& ray, std::span<const Bounds3> boxes) {
    std::optional<PickHit> hit;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starting at zero rejects boxes behind the origin, and gives distance 0 when the ray
        // starts inside one.
        float enter = 0.0f;
        float leave = std::numeric_limits<float>::max();
        bool misses = false;
        for (int axis = 0; axis < 3 && !misses; ++axis) {
            const float o = ray.origin[axis];
            const float d = ray.direction[axis];
            // A ray parallel to these faces never crosses them, so it can only hit if its origin
            // already lies between them.
            if (std::abs(d) < kParallelEpsilon) {
                misses = o < boxes[i].min[axis] || o > boxes[i].max[axis];
                continue;
            }
            float t0 = (boxes[i].min[axis] - o) / d;
            float t1 = (boxes[i].max[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            misses = enter > leave;
        }
        // Strictly nearer, so on a tie the lower index wins.
        if (!misses && enter < nearest) {
            nearest = enter;
            hit = PickHit{static_cast<int>(i), enter};
        }
    }
    return hit;
}

std::optional<Vector3> OnPlane(const Ray& ray, float height) {
    if (std::abs(ray.direction.y) < kParallelEpsilon) return std::nullopt;
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t < 0.0f) return std::nullopt;
    return ray.GetPoint(t);
}

}  // namespace vl::level
