// Primitive meshes: triangle lists in local space, generated once and shared by every renderer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace vl {

// Sizes: Box 1 m cube; Sphere 1 m across; Capsule and Cylinder 2 m tall, 1 m across (along y);
// Plane 10 x 10 m facing +y; Quad 1 x 1 m facing -z (towards a camera looking along +z).
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;  // triangles, three per face
    Vector3 boundsMin;
    Vector3 boundsMax;
};

// Round primitives come in kLodCount tessellations, 0 the finest; flat and boxy ones are the same
// at every level. Bounds do not depend on the level.
inline constexpr int kLodCount = 3;
[[nodiscard]] const MeshData& PrimitiveMesh(PrimitiveType type, int lod = 0);
// The level for a primitive whose bounding sphere spans `radiusPixels` on screen: each level keeps
// the silhouette within about a pixel of the true curve.
[[nodiscard]] int PrimitiveLod(float radiusPixels);
[[nodiscard]] constexpr bool PrimitiveHasLevels(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
}
[[nodiscard]] std::string_view PrimitiveName(PrimitiveType type);
inline constexpr int kPrimitiveCount = 6;

}  // namespace vl
