/*
 * Generates the primitive shapes as indexed triangle lists and hands out shared, read-only copies
 * by type and detail level. The Make functions emit vertices with outward normals and triangles in
 * either winding; Build then corrects the winding from those normals and computes the bounds.
 * PrimitiveMesh builds the whole table on first use, and PrimitiveLod picks a level from the size
 * on screen.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"

namespace vl {
namespace {

// Per level: segments around the y axis and rings pole to pole (even, so the capsule can split
// at its equator).
struct Tessellation {
    int segments;
    int rings;
};
// Ring counts halve exactly at the equator: 16 rings put it at ring 8, 10 at ring 5 and 6 at ring
// 3.
constexpr std::array<Tessellation, kLodCount> kTessellation{{{24, 16}, {16, 10}, {10, 6}}};
// Silhouette error of n segments is r (1 - cos(pi / n)); these radii keep it near one pixel.
constexpr std::array<float, kLodCount - 1> kLodRadiusPixels{{50.0f, 20.0f}};

void AddVertex(MeshData& m, const Vector3& p, const Vector3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
}

// Corners must follow the outline in order, since the quad is split along a-c. Either direction
// will do, as FixWinding runs afterwards.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Every triangle is turned to be counter-clockwise on screen when seen from outside. In our
// left-handed world that means its geometric normal (b - a) x (c - a) points inward.
void FixWinding(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3& a = m.positions[m.indices[i]];
        const Vector3& b = m.positions[m.indices[i + 1]];
        const Vector3& c = m.positions[m.indices[i + 2]];
        // The sum of the corner normals stands for the outward direction, so each vertex needs its
        // normal before this runs.
        const Vector3 outward = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // Swapping two corners reverses the triangle without moving a vertex.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) > 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void FinishBounds(MeshData& m) {
    // Starting from a real vertex avoids a false origin in the box, but the mesh must have at
    // least one position.
    m.boundsMin = m.boundsMax = m.positions.front();
    for (const Vector3& p : m.positions) {
        m.boundsMin = Vector3::Min(m.boundsMin, p);
        m.boundsMax = Vector3::Max(m.boundsMax, p);
    }
}

MeshData MakeBox() {
    // Each face gets its own four vertices, 24 in all, because a shared corner could hold only one
    // normal and the edges would shade as if rounded.
    MeshData m;
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(), Vector3::up(),
                                         Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        // u is never parallel to n, so the cross product is a unit vector along the face's other
        // edge. For n = right, u is up and v is forward.
        const Vector3 v = Vector3::Cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const Vector3 centre = n * 0.5f;
        AddVertex(m, centre - u * 0.5f - v * 0.5f, n);
        AddVertex(m, centre + u * 0.5f - v * 0.5f, n);
        AddVertex(m, centre + u * 0.5f + v * 0.5f, n);
        AddVertex(m, centre - u * 0.5f + v * 0.5f, n);
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// A sphere of radius 0.5 whose upper half is lifted by `halfStretch` and lower half lowered by it:
// 0 gives the sphere, 0.5 the 2 m capsule.
MeshData MakeRoundBody(float halfStretch, Tessellation t) {
    const int segments = t.segments;
    const int ringCount = t.rings;
    MeshData m;
    // Here rings counts bands, with one more row of vertices than bands. At level 0 the sphere has
    // 17 rows and the capsule 18; the extra band between the two equators is the capsule's
    // straight side.
    const int rings = halfStretch > 0.0f ? ringCount + 1 : ringCount;  // the capsule repeats its equator
    for (int r = 0; r <= rings; ++r) {
        int ring = r;
        float lift = halfStretch;
        // With 16 rings, rows 0 to 8 are lifted, row 9 repeats ring 8 lowered, and rows 10 to 17
        // are rings 9 to 16.
        if (halfStretch > 0.0f && r > ringCount / 2) {
            ring = r - 1;
            lift = -halfStretch;
        }
        // theta runs from 0 at the top pole to pi at the bottom one.
        const float theta = static_cast<float>(ring) / static_cast<float>(ringCount) * Mathf::PI;
        // The last column repeats the first at a full turn, so no quad has to wrap its indices;
        // hence the stride of segments + 1.
        for (int s = 0; s <= segments; ++s) {
            const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            AddVertex(m, n * 0.5f + Vector3{0.0f, lift, 0.0f}, n);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    // The pole rows meet in a point, so half of each of their quads would be a sliver of nothing.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            // In the first band a and a + 1 are both the top pole, so this triangle would have no
            // area. In the last band the same holds for the other triangle at the bottom pole.
            if (r != 0) m.indices.insert(m.indices.end(), {a, a + 1, a + stride + 1});
            if (r != rings - 1) m.indices.insert(m.indices.end(), {a, a + stride + 1, a + stride});
        }
    return m;
}

MeshData MakeCylinder(Tessellation t) {
    const int segments = t.segments;
    MeshData m;
    for (int s = 0; s <= segments; ++s) {
        const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        const Vector3 n{std::cos(phi), 0.0f, std::sin(phi)};
        // Rim vertices alternate top and bottom, so column s has its top at 2s and its bottom at
        // 2s + 1; the quads below depend on that order.
        AddVertex(m, n * 0.5f + Vector3{0.0f, 1.0f, 0.0f}, n);
        AddVertex(m, n * 0.5f + Vector3{0.0f, -1.0f, 0.0f}, n);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) AddQuad(m, s * 2, s * 2 + 2, s * 2 + 3, s * 2 + 1);
    for (float y : {1.0f, -1.0f}) {
        // The caps repeat the rim with vertical normals, which keeps the edge between cap and side
        // sharp.
        const Vector3 n{0.0f, y, 0.0f};
        const auto centre = static_cast<std::uint32_t>(m.positions.size());
        AddVertex(m, {0.0f, y, 0.0f}, n);
        for (int s = 0; s <= segments; ++s) {
            const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            AddVertex(m, {std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f}, n);
        }
        // A fan around the centre vertex: rim points start at centre + 1, and the last triangle
        // ends on the repeated first point.
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return m;
}

// u and v must be perpendicular unit vectors; the square is centred on the origin and has
// triangles for one side only.
MeshData MakeFlat(float size, const Vector3& normal, const Vector3& u, const Vector3& v) {
    MeshData m;
    const float h = size * 0.5f;
    AddVertex(m, -u * h - v * h, normal);
    AddVertex(m, u * h - v * h, normal);
    AddVertex(m, u * h + v * h, normal);
    AddVertex(m, -u * h + v * h, normal);
    AddQuad(m, 0, 1, 2, 3);
    return m;
}

MeshData Build(PrimitiveType type, int lod) {
    // lod indexes the table unchecked, so callers must pass 0 to kLodCount - 1.
    const Tessellation t = kTessellation[static_cast<size_t>(lod)];
    MeshData m;
    switch (type) {
        case PrimitiveType::Box: m = MakeBox(); break;
        case PrimitiveType::Sphere: m = MakeRoundBody(0.0f, t); break;
        case PrimitiveType::Capsule: m = MakeRoundBody(0.5f, t); break;
        case PrimitiveType::Cylinder: m = MakeCylinder(t); break;
        case PrimitiveType::Plane: m = MakeFlat(10.0f, Vector3::up(), Vector3::right(), Vector3::forward()); break;
        case PrimitiveType::Quad: m = MakeFlat(1.0f, Vector3::back(), Vector3::right(), Vector3::up()); break;
    }
    FixWinding(m);
    FinishBounds(m);
    // Coarse rings can miss the widest points; bounds are the true shape's so culling and levels
    // never depend on the tessellation.
    if (PrimitiveHasLevels(type)) {
        // For example, a cylinder of 10 segments has no vertex at 90 degrees; its nearest, at 72,
        // reaches only 0.476 along z instead of 0.5.
        const float halfHeight = type == PrimitiveType::Sphere ? 0.5f : 1.0f;
        m.boundsMin = {-0.5f, -halfHeight, -0.5f};
        m.boundsMax = {0.5f, halfHeight, 0.5f};
    }
    return m;
}

}  // namespace

const MeshData& PrimitiveMesh(PrimitiveType type, int lod) {
    // A local static is initialised once, even with several threads calling, and the returned
    // references stay valid until program exit. The first call pays for all the meshes.
    static const std::array<std::array<MeshData, kLodCount>, kPrimitiveCount> meshes = [] {
        std::array<std::array<MeshData, kLodCount>, kPrimitiveCount> all;
        for (int t = 0; t < kPrimitiveCount; ++t)
            for (int l = 0; l < kLodCount; ++l)
                all[static_cast<size_t>(t)][static_cast<size_t>(l)] = Build(static_cast<PrimitiveType>(t), l);
        return all;
    }();
    const int index = static_cast<int>(type);
    // A type outside the enum falls back to the box, and lod is clamped to the nearest level.
    const auto& levels = meshes[static_cast<size_t>(index >= 0 && index < kPrimitiveCount ? index : 0)];
    return levels[static_cast<size_t>(std::clamp(lod, 0, kLodCount - 1))];
}

// A radius of 50 pixels or more gives level 0, 30 gives level 1 and 19 gives level 2. Just under
// 50 pixels, 16 segments miss the circle by 50 x (1 - cos(pi / 16)), about 0.96 pixel. The negated
// comparison sends NaN to the coarsest level.
int PrimitiveLod(float radiusPixels) {
    int lod = 0;
    while (lod < kLodCount - 1 && !(radiusPixels >= kLodRadiusPixels[static_cast<size_t>(lod)])) ++lod;
    return lod;
}

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    // Reached only by a value outside the enum, and matches PrimitiveMesh's fallback to the box.
    return "Box";
}

}  // namespace vl
