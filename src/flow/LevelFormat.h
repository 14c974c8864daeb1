// The level text (a custom level file's line, descrambled): "#"-separated fields; a version ("0"), the
// name, the creator, then one field per piece: Kind|x,y,z|rx,ry,rz|sx,sy,sz|key=value,key=value (options
// optional). Line breaks are ignored, so the same text can be kept one field per line in a readable file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"

namespace vl::level {

inline constexpr const char* kVersion = "0";
inline constexpr std::size_t kMaxPieces = 5000;    // a level larger than this is not one we made
inline constexpr std::size_t kMaxKindName = 32;    // bytes of a piece kind's name
inline constexpr float kMaxCoordinate = 10000.0f;  // m from the origin
inline constexpr float kMaxSize = 1000.0f;         // m per axis

struct Piece {
    std::string kind;  // a name in the piece kind table; the text does not decide what it builds
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<std::pair<std::string, std::string>> options;
    int field = 0;  // its field number in the text, for reports

    [[nodiscard]] std::optional<std::string> Option(std::string_view key) const;
    [[nodiscard]] std::optional<float> NumberOption(std::string_view key) const;
    [[nodiscard]] std::optional<Vector3> VectorOption(std::string_view key) const;  // "x y z"
};

// What a reader found wrong, one entry per cause however often it occurs, so a level with hundreds of
// bad pieces reports one line with a count.
struct Problem {
    std::string cause;    // "malformed piece (position, rotation or scale)"
    std::string detail;   // the first occurrence's text, already quoted and cut
    int firstField = -1;  // -1: not about one field
    int count = 0;
};

class Problems {
public:
    void Add(std::string_view cause, int field, std::string detail = {});
    [[nodiscard]] bool empty() const { return problems_.empty(); }
    [[nodiscard]] std::size_t size() const { return problems_.size(); }
    [[nodiscard]] const std::vector<Problem>& all() const { return problems_; }
    // One short line per cause: "field 4: unknown piece kind \"Crate\"",
    // "field 4 and 594 more: malformed piece (position, rotation or scale)".
    [[nodiscard]] std::vector<std::string> Lines() const;

private:
    std::vector<Problem> problems_;
};

struct Document {
    std::string version = kVersion;
    std::string name;
    std::string creator;
    std::vector<Piece> pieces;
    Problems problems;  // the pieces hold what could be read
};

enum class Layout { OneLine, FieldPerLine };

[[nodiscard]] Document Parse(std::string_view text);
[[nodiscard]] std::string Format(const Document& level, Layout layout = Layout::OneLine);

enum class ReadResult { Read, Missing, Unreadable, TooLong };
// The last line of a file, scanning back from its end so a huge file costs at most `limit` bytes.
[[nodiscard]] ReadResult ReadLastLine(const std::string& path, std::uintmax_t limit, std::string& out);

}  // namespace vl::level
