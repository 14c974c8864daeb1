// How the editor draws and measures a piece without building it: a coloured box of the kind's size.
// Boxes, volumes and the start take their scale; the others keep the size their template has in play.
#pragma once

#include "flow/LevelFormat.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl::level {

struct PieceBox {
    Vector3 centre;    // world
    Vector3 size;      // before rotation
    Vector3 rotation;  // Euler degrees
    Color color;
};

// Axis-aligned bounds of a box, rotated or not: what snapping and picking measure.
struct Bounds3 {
    Vector3 min;
    Vector3 max;

    [[nodiscard]] Vector3 centre() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 size() const { return max - min; }
};

[[nodiscard]] PieceBox BoxOf(const Piece& piece);
[[nodiscard]] Bounds3 BoundsOf(const PieceBox& box);
// A new piece of `kind` standing on the grid at `cursor`: floors and kill volumes reach down from it,
// everything else stands on it.
[[nodiscard]] Piece NewPiece(std::string_view kind, const Vector3& cursor);
// Whether the kind's scale reaches the built copy; other kinds keep their template's size.
[[nodiscard]] bool KindIsScaled(std::string_view kind);

}  // namespace vl::level
