// The custom level text (descrambled): "#"-separated fields; a version ("0"), the name, the creator,
// then one field per piece: Kind|x,y,z|rx,ry,rz|sx,sy,sz|key=value,key=value (options optional).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"

namespace vl::level {

enum class PieceKind { Floor, Wall, VaultBlock, Ledge, Ladder, JumpPad, Bar, Zipline, Start, Finish };

inline constexpr const char* kVersion = "0";
inline constexpr std::size_t kMaxPieces = 5000;  // a level larger than this is not one we made
inline constexpr float kMaxCoordinate = 10000.0f;  // m from the origin
inline constexpr float kMaxSize = 1000.0f;         // m per axis

[[nodiscard]] const char* KindName(PieceKind kind);
[[nodiscard]] std::optional<PieceKind> KindFromName(std::string_view name);

struct Piece {
    PieceKind kind = PieceKind::Floor;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<std::pair<std::string, std::string>> options;
    int field = 0;  // its field number in the text, for reports

    [[nodiscard]] std::optional<std::string> Option(std::string_view key) const;
    [[nodiscard]] std::optional<float> NumberOption(std::string_view key) const;
    [[nodiscard]] std::optional<Vector3> VectorOption(std::string_view key) const;  // "x y z"
};

struct Document {
    std::string version = kVersion;
    std::string name;
    std::string creator;
    std::vector<Piece> pieces;
    // One line per bad field, naming it; the pieces hold what could be read.
    std::vector<std::string> problems;
};

[[nodiscard]] Document Parse(std::string_view text);
[[nodiscard]] std::string Format(const Document& level);

enum class ReadResult { Read, Missing, Unreadable, TooLong };
// The last line of a file, scanning back from its end so a huge file costs at most `limit` bytes.
[[nodiscard]] ReadResult ReadLastLine(const std::string& path, std::uintmax_t limit, std::string& out);

}  // namespace vl::level
