/*
 * Gives each piece a box to show and measure. NewPiece sets up a piece at the cursor, BoxOf turns
 * any piece into a centre, size, rotation and colour, and BoundsOf wraps that box in an
 * axis-aligned one. The split that matters throughout is KindIsScaled: scaled kinds are positioned
 * by their centre and sized by their scale, the others by their bottom and a table size.
 */
#include "flow/LevelEditorShapes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "flow/PieceKinds.h"
#include "platform/math/Quaternion.h"

namespace vl::level {

namespace {

// Kinds whose copy keeps its template's size: the size it stands in play, its bottom at the piece's
// position. Later kinds without an entry show as a metre cube.
struct FixedShape {
    std::string_view kind;
    Vector3 size;
    Color color;
};

constexpr float kVaultDefaultHeight = 0.8f;  // m, the low vault block
constexpr float kLadderDefaultHeight = 4.0f;

const FixedShape kFixed[] = {
    {"VaultBlock", {2.0f, kVaultDefaultHeight, 0.6f}, {0.85f, 0.55f, 0.2f}},
    {"Ledge", {3.0f, 2.2f, 1.0f}, {0.7f, 0.45f, 0.3f}},
    {"Ladder", {1.0f, kLadderDefaultHeight, 0.3f}, {0.9f, 0.75f, 0.3f}},
    {"JumpPad", {1.5f, 0.25f, 1.5f}, {0.2f, 0.85f, 0.9f}},
    {"Bar", {3.0f, 0.15f, 0.15f}, {0.75f, 0.75f, 0.8f}},
    {"Zipline", {0.3f, 4.0f, 1.0f}, {0.55f, 0.55f, 0.6f}},
    {"Start", {0.8f, 1.8f, 0.8f}, {0.2f, 0.5f, 1.0f}},
};

const Color kFloorColor{0.45f, 0.47f, 0.5f};
const Color kWallColor{0.6f, 0.35f, 0.3f};
const Color kFinishColor{0.2f, 0.9f, 0.35f, 0.6f};
const Color kKillColor{0.9f, 0.15f, 0.15f, 0.4f};

// A colour of its own for a kind nobody gave one: the same kind always looks the same.
Color ColorOfName(std::string_view kind) {
    // Unsigned arithmetic wraps by definition, and the cast keeps the result independent of
    // whether char is signed.
    unsigned h = 2166136261u;
    for (const char c : kind) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Maps one byte to 0.35 up to 0.90, so no channel is ever fully dark or saturated.
    const auto channel = [&](int shift) { return 0.35f + 0.55f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16)};
}

Color ScaledColor(std::string_view kind) {
    if (kind == "Floor") return kFloorColor;
    if (kind == "Wall") return kWallColor;
    if (kind == "Finish") return kFinishColor;
    if (kind == "KillVolume") return kKillColor;
    return ColorOfName(kind);
}

// Sizes a new box-like piece starts with, m.
const Vector3 kNewFloor{4.0f, 1.0f, 4.0f};
const Vector3 kNewWall{1.0f, 3.0f, 4.0f};
const Vector3 kNewFinish{3.0f, 3.0f, 3.0f};
const Vector3 kNewKillVolume{10.0f, 1.0f, 10.0f};

}  // namespace

Piece NewPiece(std::string_view kind, const Vector3& cursor) {
    Piece p;
    p.kind = std::string(kind);
    p.position = cursor;
    // Unscaled kinds stand on their position, so the cursor needs no offset.
    if (!KindIsScaled(kind)) return p;
    if (kind == "Floor") p.scale = kNewFloor;
    else if (kind == "Wall") p.scale = kNewWall;
    else if (kind == "Finish") p.scale = kNewFinish;
    else if (kind == "KillVolume") p.scale = kNewKillVolume;
    // Floors and kill volumes hang below the cursor and other scaled kinds stand on it. At height
    // 0 a Floor 1 m high is centred at -0.5 with its top at 0, and a Wall 3 m high is centred at
    // 1.5.
    const bool below = kind == "Floor" || kind == "KillVolume";
    p.position.y += (below ? -0.5f : 0.5f) * p.scale.y;
    return p;
}

// A kind that PieceKinds does not know counts as unscaled, so BoxOf gives it a fixed size.
bool KindIsScaled(std::string_view kind) {
    const PieceKind* k = PieceKinds::Find(kind);
    return k != nullptr && k->scaled;
}

PieceBox BoxOf(const Piece& piece) {
    PieceBox box;
    box.rotation = piece.rotation;
    if (KindIsScaled(piece.kind)) {
        box.centre = piece.position;
        box.size = piece.scale;
        box.color = ScaledColor(piece.kind);
    } else {
        const auto fixed = std::find_if(std::begin(kFixed), std::end(kFixed),
                                        [&](const FixedShape& f) { return f.kind == piece.kind; });
        box.size = fixed != std::end(kFixed) ? fixed->size : Vector3::one();
        box.color = fixed != std::end(kFixed) ? fixed->color : ColorOfName(piece.kind);
        // A height that is missing, not positive or above kMaxSize leaves the table's height in
        // place.
        if (piece.kind == "VaultBlock" || piece.kind == "Ladder")
            if (const auto h = piece.NumberOption("height"); h && *h > 0.0f && *h <= kMaxSize) box.size.y = *h;
        if (piece.kind == "Bar" && piece.Option("type") == "monkey") box.size = {1.0f, 0.15f, 8.0f};
        // Uses the final height, so this must follow the option checks. The offset turns with the
        // piece: an upright 4 m Ladder is centred 2 m above its position, a tilted one 2 m along
        // its own up axis.
        box.centre = piece.position + Quaternion::Euler(piece.rotation) * Vector3{0.0f, box.size.y * 0.5f, 0.0f};
    }
    // Replaces the colour but keeps the alpha, so a recoloured Finish stays at 0.6. Channels
    // outside 0 to 1 are clamped.
    if (const auto rgb = piece.VectorOption("color"))
        box.color = {std::clamp(rgb->x, 0.0f, 1.0f), std::clamp(rgb->y, 0.0f, 1.0f), std::clamp(rgb->z, 0.0f, 1.0f),
                     box.color.a};
    return box;
}

// Adds up how far each rotated half axis reaches along x, y and z. A 4 x 1 x 2 box turned 90
// degrees about y has half extents 1, 0.5 and 2; at 45 degrees x and z both reach (2 + 1) * 0.707,
// about 2.12.
Bounds3 BoundsOf(const PieceBox& box) {
    const Quaternion q = Quaternion::Euler(box.rotation);
    const Vector3 half = box.size * 0.5f;
    Vector3 extent;
    for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const Vector3 along = q * Vector3::Scale(axis, half);
        // Without the absolute values, axes pointing in opposite directions would cancel out and
        // the bounds would come out too small.
        extent = extent + Vector3{std::abs(along.x), std::abs(along.y), std::abs(along.z)};
    }
    return {box.centre - extent, box.centre + extent};
}

}  // namespace vl::level
