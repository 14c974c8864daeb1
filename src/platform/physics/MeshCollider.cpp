/*
 * Screens a mesh's triangles before storing them, then describes the shape by a pointer back to
 * this collider and a revision that each SetMesh raises.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace vl {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    std::vector<int> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    auto good = [&vertices](int i) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
        const Vector3& v = vertices[static_cast<size_t>(i)];
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (good(indices[i]) && good(indices[i + 1]) && good(indices[i + 2])) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        } else {
            ++dropped;
        }
    }
    // Indices left over after the last whole triple count as one more bad triangle: 7 indices with
    // one bad triple report 2.
    if (dropped > 0 || indices.size() % 3 != 0)
        Log::Warn("Physics: mesh on '" + name() + "' had " + std::to_string(dropped + (indices.size() % 3 != 0)) +
                  " bad triangles; dropped");
    // Vertices are stored whole, unused ones included, so the kept indices still point at the
    // right entries.
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    ++revision_;
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.mesh = this;
    d.meshRevision = revision_;
    return d;
}

}  // namespace vl
