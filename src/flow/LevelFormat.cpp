/*
 * Converts between level text and a Document, and fetches the last line of a file. Parse cuts the
 * text into fields, fields into parts and parts into numbers, and skips a bad piece while
 * recording why, so one fault does not lose the level. Format writes the same layout back, with
 * floats that read back unchanged. Limits on pieces, options, names and sizes bound what a file
 * can make the reader build.
 */
#include "flow/LevelFormat.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/core/Log.h"

namespace vl::level {

namespace {

constexpr std::size_t kMaxOptions = 64;    // per piece
constexpr std::size_t kExcerptBytes = 40;  // of file text quoted in a report

// Stops after `max` parts and drops the remaining text: "a,b,c" with a max of 2 gives "a" and "b".
// Callers therefore ask for one part more than they accept, to notice an excess. Empty text gives
// one empty part, so with a max above zero the first element exists. The parts are views and must
// not outlive the text.
std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t max) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (out.size() < max) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool Number(std::string_view s, float& out) {
    if (s.empty()) return false;
    // from_chars does not accept a leading plus sign.
    if (s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used, so "1.5x" fails, and "inf" and "nan", which from_chars does
    // read, are refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// On failure `out` may already hold the first numbers, so callers must discard it.
bool Triple(std::string_view s, char separator, Vector3& out) {
    const auto parts = Split(s, separator, 4);
    if (parts.size() != 3) return false;
    return Number(parts[0], out.x) && Number(parts[1], out.y) && Number(parts[2], out.z);
}

bool KindNameIsValid(std::string_view name) {
    if (name.empty() || name.size() > kMaxKindName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The shortest text that reads back as the same float, so a level written and read keeps its geometry.
std::string Num(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string TripleText(const Vector3& v, char separator) {
    return Num(v.x) + separator + Num(v.y) + separator + Num(v.z);
}

bool InRange(const Vector3& v, float low, float high) {
    return v.x >= low && v.x <= high && v.y >= low && v.y <= high && v.z >= low && v.z <= high;
}

}  // namespace

// Later reports of a known cause only raise its count; the field and detail stay those of the
// first. Text that varies per occurrence belongs in the detail, or entries would no longer merge.
void Problems::Add(std::string_view cause, int field, std::string detail) {
    for (Problem& p : problems_) {
        if (p.cause == cause) {
            ++p.count;
            return;
        }
    }
    problems_.push_back({std::string(cause), std::move(detail), field, 1});
}

std::vector<std::string> Problems::Lines() const {
    std::vector<std::string> out;
    out.reserve(problems_.size());
    for (const Problem& p : problems_) {
        std::string line;
        if (p.firstField >= 0) line = "field " + std::to_string(p.firstField);
        // The first occurrence is named by its field, so a count of 595 starting at field 4 reads
        // "field 4 and 594 more".
        if (p.count > 1) line += (line.empty() ? "" : " and ") + std::to_string(p.count - 1) + " more";
        if (!line.empty()) line += ": ";
        line += p.cause;
        if (!p.detail.empty()) line += (p.count > 1 ? " (first " : " ") + p.detail + (p.count > 1 ? ")" : "");
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<std::string> Piece::Option(std::string_view key) const {
    // With a repeated key the first entry wins.
    for (const auto& [k, v] : options)
        if (k == key) return v;
    return std::nullopt;
}

std::optional<float> Piece::NumberOption(std::string_view key) const {
    float v = 0.0f;
    if (auto text = Option(key); text && Number(*text, v)) return v;
    return std::nullopt;
}

std::optional<Vector3> Piece::VectorOption(std::string_view key) const {
    Vector3 v;
    if (auto text = Option(key); text && Triple(*text, ' ', v)) return v;
    return std::nullopt;
}

Document Parse(std::string_view input) {
    std::string text;
    text.reserve(input.size());
    // Line breaks go before anything is split, so they may fall anywhere, even within a number.
    for (const char c : input)
        if (c != '\n' && c != '\r') text.push_back(c);

    Document doc;
    // Three header fields, the allowed pieces and one extra, which lets the loop below see that
    // the text runs past the limit.
    const auto fields = Split(text, '#', 3 + kMaxPieces + 1);
    doc.version = fields.empty() ? "" : std::string(fields[0]);
    // An unknown version is only reported; the fields are still read in the same layout.
    if (doc.version != kVersion)
        doc.problems.Add("unknown level version", 0, Log::Quote(doc.version, kExcerptBytes));
    if (fields.size() > 1)
        doc.name = fields[1];
    else
        doc.problems.Add("no level name", 1);
    if (fields.size() > 2) doc.creator = fields[2];
    for (std::size_t i = 3; i < fields.size(); ++i) {
        // Fields count from 0 with the header included, so the first piece is field 3.
        const int field = static_cast<int>(i);
        if (i == 3 + kMaxPieces) {
            doc.problems.Add("more than " + std::to_string(kMaxPieces) + " pieces; the rest is ignored",
                             field);
            break;
        }
        const std::string_view text = fields[i];
        if (text.empty()) continue;  // a trailing "#"
        // Four parts are needed and a fifth holds the options; asking for six exposes a piece with
        // too many.
        const auto parts = Split(text, '|', 6);
        if (!KindNameIsValid(parts[0])) {
            doc.problems.Add("malformed piece kind", field, Log::Quote(parts[0], kExcerptBytes));
            continue;
        }
        Piece piece;
        piece.kind = parts[0];
        piece.field = field;
        const bool shaped = parts.size() >= 4 && parts.size() <= 5 && Triple(parts[1], ',', piece.position) &&
                            Triple(parts[2], ',', piece.rotation) && Triple(parts[3], ',', piece.scale);
        // The lower bound on scale shuts out zero and negative sizes. Rotation shares the
        // coordinate limit, so angles beyond a full turn are accepted.
        if (!shaped || !InRange(piece.position, -kMaxCoordinate, kMaxCoordinate) ||
            !InRange(piece.rotation, -kMaxCoordinate, kMaxCoordinate) ||
            !InRange(piece.scale, 1e-3f, kMaxSize)) {
            doc.problems.Add("malformed piece (position, rotation or scale)", field,
                             Log::Quote(piece.kind, kExcerptBytes));
            continue;
        }
        if (parts.size() == 5 && !parts[4].empty()) {
            const auto options = Split(parts[4], ',', kMaxOptions + 1);
            if (options.size() > kMaxOptions)
                doc.problems.Add("more than " + std::to_string(kMaxOptions) + " options; the rest is ignored",
                                 field);
            // With 65 or more options the split returns 65, and only the first 64 are read.
            for (std::size_t o = 0; o < std::min(options.size(), kMaxOptions); ++o) {
                const std::string_view option = options[o];
                const std::size_t eq = option.find('=');
                // A key is required but a value is not: "a=" is kept with empty text, "=5" is
                // reported. The cut is at the first "=", so a value may contain more of them.
                if (eq == std::string_view::npos || eq == 0) {
                    doc.problems.Add("option is not key=value", field, Log::Quote(option, kExcerptBytes));
                    continue;
                }
                piece.options.emplace_back(std::string(option.substr(0, eq)),
                                           std::string(option.substr(eq + 1)));
            }
        }
        doc.pieces.push_back(std::move(piece));
    }
    return doc;
}

// Gives, for example, "0#Name#Me#Cube|1,0,2|0,0,0|1,1,1", with a further "|" and the options only
// when there are some. In the other layout a line break follows each "#", which Parse removes
// again. Field numbers and problems are not written.
std::string Format(const Document& level, Layout layout) {
    const char* separator = layout == Layout::FieldPerLine ? "#\n" : "#";
    std::string out = level.version + separator + level.name + separator + level.creator;
    for (const Piece& p : level.pieces) {
        out += separator;
        out += p.kind;
        out += '|' + TripleText(p.position, ',') + '|' + TripleText(p.rotation, ',') + '|' +
               TripleText(p.scale, ',');
        if (!p.options.empty()) {
            out += '|';
            for (std::size_t i = 0; i < p.options.size(); ++i) {
                if (i > 0) out += ',';
                out += p.options[i].first + '=' + p.options[i].second;
            }
        }
    }
    if (layout == Layout::FieldPerLine) out += '\n';
    return out;
}
// Works back from the end of the file in blocks until it meets a line break or the start. `out` is
// replaced only on success, though it may already be cleared when a later read fails.
ReadResult ReadLastLine(const std::string& path, std::uintmax_t limit, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ReadResult::Missing;
    if (S_ISDIR(st.st_mode)) return ReadResult::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Unreadable;
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    if (end < 0) return ReadResult::Unreadable;
    out.clear();
    // An empty file counts as read, with an empty line.
    if (end == 0) return ReadResult::Read;
    char last = 0;
    in.seekg(end - 1);
    if (!in.get(last)) return ReadResult::Unreadable;
    // Only one closing line break is skipped, so a file ending in two yields an empty last line.
    if (last == '\n') --end;
    constexpr std::streamoff kBlock = 64 * 1024;
    // Blocks are kept last first and joined once: prepending each would copy a long line over and over.
    std::vector<std::string> blocks;
    std::uintmax_t length = 0;
    std::streamoff pos = end;
    while (pos > 0) {
        // A 150 KB line without breaks is taken as 64, 64 and then the first 22 KB.
        const std::streamoff take = std::min(pos, kBlock);
        pos -= take;
        std::string block(static_cast<std::size_t>(take), '\0');
        in.seekg(pos);
        if (!in.read(block.data(), take)) return ReadResult::Unreadable;
        const std::size_t nl = block.rfind('\n');
        // Everything up to and including the last break belongs to earlier lines.
        if (nl != std::string::npos) block.erase(0, nl + 1);
        length += block.size();
        // Checked after each block, so an overlong line is given up within one block of passing
        // the limit.
        if (length > limit) return ReadResult::TooLong;
        blocks.push_back(std::move(block));
        if (nl != std::string::npos) break;
    }
    std::string tail;
    tail.reserve(static_cast<std::size_t>(length));
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) tail += *it;
    // Removes what a Windows line ending leaves behind.
    if (!tail.empty() && tail.back() == '\r') tail.pop_back();
    out = std::move(tail);
    return ReadResult::Read;
}

}  // namespace vl::level
