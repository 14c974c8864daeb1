// Scene queries and global simulation settings. Queries run on the current scene's world and see
// every transform moved since the last step.
//
// Bad input never reaches the world: a direction of zero length, a non-finite origin, direction or
// distance, or a negative radius returns no hit with one log line; a non-normalised direction is
// normalised; an infinite distance is capped at kMaxQueryDistance. A ray or cast that starts inside a
// collider does not report that collider (its surface faces away); OverlapSphere does report it.
//
// A ray touching a surface (along a face or an edge, through a corner) hits it; one passing within
// about 1 cm of a face and parallel to it may also count, the ray test's tolerance.
//
// Trigger policy: queries ignore trigger volumes unless QueryTriggers::Collide is passed.
// Hit and OverlapSphere pointers stay valid until the collider is destroyed: use them at once.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace vl {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct Hit {
    Vector3 point;          // world space
    Vector3 normal;         // unit, the surface's outward normal at the point
    float distance = 0.0f;  // metres from the origin along the direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for static scenery
    Transform* transform = nullptr;  // the collider's entity's transform
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxQueryDistance = 100000.0f;  // metres

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction, Hit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    // The nearest hit on every collider the ray crosses, nearest first (ties by collider id).
    // Fills `out` (cleared first) and returns the count; reuse `out` to avoid allocating.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<Hit>& out,
                          float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                          QueryTriggers triggers = QueryTriggers::Ignore);
    [[nodiscard]] static std::vector<Hit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                                     float maxDistance = kInfinity,
                                                     LayerMask mask = LayerMask::Everything(),
                                                     QueryTriggers triggers = QueryTriggers::Ignore);
    // True when something is between the two points (start and end equal: false).
    static bool Linecast(const Vector3& start, const Vector3& end, LayerMask mask = LayerMask::Everything(),
                         QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Linecast(const Vector3& start, const Vector3& end, Hit& hit,
                         LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider touching the sphere, in id order, each once. Fills `out` (cleared first).
    static int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out,
                             LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    // The same into recycled storage, for the lists of objects spawned and dropped all game long.
    using RecycledColliders = std::vector<Collider*, recycler::Allocator<Collider*>>;
    static int OverlapSphere(const Vector3& centre, float radius, RecycledColliders& out,
                             LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                              LayerMask mask = LayerMask::Everything(),
                                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // Sweeps a sphere of `radius` from `origin`; `hit.distance` is how far its centre travelled.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, Hit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                           QueryTriggers triggers = QueryTriggers::Ignore);

    // Applies collider field edits and transform moves to the world now, rather than at the next step.
    static void SyncTransforms();
    // Rays, lines and sphere casts the current scene's world has been asked for so far (a budget's measure).
    [[nodiscard]] static std::uint64_t RayCount();

    // m/s^2, shared by every scene; default (0, -9.81, 0). Non-finite values are refused.
    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // The collision matrix: bodies on layers a and b pass through each other when ignored (queries
    // are unaffected; use a LayerMask there). Shared by every scene.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);
    // Gravity, the matrix and layer names back to their defaults; tests start from here.
    static void ResetSettings();
};

}  // namespace vl
