// Static triangle mesh for level geometry: it never moves with a rigid body (colliders on a body's
// entity or its children that are meshes are ignored with one log line; use boxes, spheres and
// capsules there). Triangles are two-sided.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace vl {

class MeshCollider : public Collider {
    VL_COMPONENT_DERIVED(MeshCollider, Collider)
public:
    // Vertices in the entity's local space (metres) and three indices per triangle. Indices out of
    // range and triangles with a non-finite vertex are dropped with one log line.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    [[nodiscard]] const std::vector<Vector3>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }
    [[nodiscard]] std::uint32_t revision() const { return revision_; }

    [[nodiscard]] ShapeDesc Describe() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::uint32_t revision_ = 0;
};

}  // namespace vl
