// Base of every collider: trigger flag, centre offset, material, the body it belongs to, bounds.
//
// A collider belongs to the nearest enabled Rigidbody on its own entity or a parent (the body's
// compound shape); without one it is static scenery. Disabling the component, deactivating the
// entity or destroying it takes the collider out of the world at once, delivering the pending
// trigger and collision exits first.
//
// Edits to these fields (and to the shape fields of the derived types) take effect at the next
// physics step, or at once after Physics::SyncTransforms(). Static scenery that has kept still
// rests and is read a slice at a time: an edit to a resting piece's fields (or its entity's layer)
// takes effect within 64 steps, or at once after Physics::SyncTransforms(). Moving, scaling or
// re-parenting the entity is seen by the next step and by every query, resting or not.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicMaterial.h"

namespace vl {

class Rigidbody;
class PhysicsWorld;
class MeshCollider;

// Axis-aligned box in world space.
struct Bounds {
    Vector3 min;
    Vector3 max;

    [[nodiscard]] Vector3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 size() const { return max - min; }
    [[nodiscard]] Vector3 extents() const { return (max - min) * 0.5f; }
    [[nodiscard]] bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its own entity's space, before scale; the world turns it into geometry.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 size;           // box: full size; sphere/capsule: x = radius, y = height
    int axis = 1;           // capsule: 0 x, 1 y, 2 z
    const MeshCollider* mesh = nullptr;
    std::uint32_t meshRevision = 0;

    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
    VL_COMPONENT(Collider)
public:
    bool isTrigger = false;  // a volume that reports enter/stay/exit and pushes nothing
    Vector3 center;          // metres, in the entity's local space; default (0, 0, 0)
    PhysicMaterial material;

    // The body this collider moves with; null for static scenery.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the world last saw it; a point at the entity's
    // position while the collider is not in a world.
    [[nodiscard]] Bounds bounds() const;
    // Stable for the collider's life and increasing in creation order; callbacks are sorted by it.
    [[nodiscard]] std::uint32_t id() const { return id_; }

    [[nodiscard]] virtual ShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::uint32_t id_ = 0;
    void* record_ = nullptr;  // the world's bookkeeping while registered
    PhysicsWorld* world_ = nullptr;
};

}  // namespace vl
