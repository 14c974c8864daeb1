#include "flow/LevelFormat.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

#include "flow/HudLayout.h"

namespace vl::level {

namespace {

constexpr std::array<const char*, 10> kNames = {"Floor", "Wall", "VaultBlock", "Ledge", "Ladder",
                                                "JumpPad", "Bar", "Zipline", "Start", "Finish"};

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
    if (s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool Triple(std::string_view s, char separator, Vector3& out) {
    const auto parts = Split(s, separator, 4);
    if (parts.size() != 3) return false;
    return Number(parts[0], out.x) && Number(parts[1], out.y) && Number(parts[2], out.z);
}

std::string Num(float v) { return hud::FormatNumber(v); }

std::string TripleText(const Vector3& v, char separator) {
    return Num(v.x) + separator + Num(v.y) + separator + Num(v.z);
}

}  // namespace

const char* KindName(PieceKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

std::optional<PieceKind> KindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<PieceKind>(i);
    return std::nullopt;
}

std::optional<std::string> Piece::Option(std::string_view key) const {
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

Document Parse(std::string_view text) {
    Document doc;
    const auto fields = Split(text, '#', 3 + kMaxPieces + 1);
    doc.version = fields.empty() ? "" : std::string(fields[0]);
    if (doc.version != kVersion) doc.problems.push_back("field 0: unknown level version \"" + doc.version + "\"");
    if (fields.size() > 1) doc.name = fields[1];
    else doc.problems.push_back("field 1: no level name");
    if (fields.size() > 2) doc.creator = fields[2];
    for (std::size_t i = 3; i < fields.size(); ++i) {
        const std::string where = "field " + std::to_string(i) + ": ";
        if (i == 3 + kMaxPieces) {
            doc.problems.push_back(where + "more than " + std::to_string(kMaxPieces) + " pieces; the rest is ignored");
            break;
        }
        const std::string_view field = fields[i];
        if (field.empty()) continue;  // a trailing "#"
        const auto parts = Split(field, '|', 6);
        const auto kind = KindFromName(parts[0]);
        if (!kind) {
            doc.problems.push_back(where + "unknown piece kind \"" + std::string(parts[0].substr(0, 40)) + "\"");
            continue;
        }
        Piece piece;
        piece.kind = *kind;
        piece.field = static_cast<int>(i);
        const bool shaped = parts.size() >= 4 && parts.size() <= 5 && Triple(parts[1], ',', piece.position) &&
                            Triple(parts[2], ',', piece.rotation) && Triple(parts[3], ',', piece.scale);
        const auto inRange = [](const Vector3& v, float low, float high) {
            return v.x >= low && v.x <= high && v.y >= low && v.y <= high && v.z >= low && v.z <= high;
        };
        if (!shaped || !inRange(piece.position, -kMaxCoordinate, kMaxCoordinate) ||
            !inRange(piece.scale, 1e-3f, kMaxSize)) {
            doc.problems.push_back(where + "malformed " + KindName(*kind) + " (position, rotation or scale)");
            continue;
        }
        if (parts.size() == 5 && !parts[4].empty()) {
            for (std::string_view option : Split(parts[4], ',', 64)) {
                const std::size_t eq = option.find('=');
                if (eq == std::string_view::npos) continue;
                piece.options.emplace_back(std::string(option.substr(0, eq)), std::string(option.substr(eq + 1)));
            }
        }
        doc.pieces.push_back(std::move(piece));
    }
    return doc;
}

std::string Format(const Document& level) {
    std::string out = level.version + "#" + level.name + "#" + level.creator;
    for (const Piece& p : level.pieces) {
        out += '#';
        out += KindName(p.kind);
        out += '|' + TripleText(p.position, ',') + '|' + TripleText(p.rotation, ',') + '|' + TripleText(p.scale, ',');
        if (!p.options.empty()) {
            out += '|';
            for (std::size_t i = 0; i < p.options.size(); ++i) {
                if (i > 0) out += ',';
                out += p.options[i].first + '=' + p.options[i].second;
            }
        }
    }
    return out;
}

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
    if (end == 0) return ReadResult::Read;
    char last = 0;
    in.seekg(end - 1);
    if (!in.get(last)) return ReadResult::Unreadable;
    if (last == '\n') --end;
    constexpr std::streamoff kBlock = 64 * 1024;
    std::string block;
    std::string tail;
    std::streamoff pos = end;
    while (pos > 0) {
        const std::streamoff take = std::min(pos, kBlock);
        pos -= take;
        block.resize(static_cast<std::size_t>(take));
        in.seekg(pos);
        if (!in.read(block.data(), take)) return ReadResult::Unreadable;
        const std::size_t nl = block.rfind('\n');
        if (nl != std::string::npos) {
            tail.insert(0, block, nl + 1, std::string::npos);
            break;
        }
        tail.insert(0, block);
        if (tail.size() > limit) return ReadResult::TooLong;
    }
    if (tail.size() > limit) return ReadResult::TooLong;
    if (!tail.empty() && tail.back() == '\r') tail.pop_back();
    out = std::move(tail);
    return ReadResult::Read;
}

}  // namespace vl::level
