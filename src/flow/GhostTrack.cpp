/*
 * Samples, stores and reloads the path of a run. Save encodes the track and writes it under the
 * name PathFor derives from the level; Load finds the same file and passes its bytes through
 * Decode, which accepts only a complete track. At then turns a run time into a position.
 */
#include "flow/GhostTrack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"

namespace vl {

namespace {

constexpr std::string_view kMagic = "VLGHOST1";
// 8 bytes of magic, 4 of rate and 4 of count, hence the offsets 8 and 12 in Decode.
constexpr std::size_t kHeaderBytes = 16;     // magic, rate, count
constexpr float kMaxCoordinate = 100000.0f;  // m; past this a track is not one a run made
constexpr std::size_t kMaxNameBytes = 64;

// Shifting bytes out lowest first keeps the file little-endian on any host.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

// Does no bounds check: the caller must know that four bytes exist at `at`. The cast to unsigned
// char stops bytes above 0x7F from sign-extending over the others.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

void PutFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

float GetFloat(std::string_view in, std::size_t at) {
    const std::uint32_t bits = GetU32(in, at);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// At 10 samples a second, 0.25 s gives t = 2.5: halfway between positions 2 and 3. Negative times
// count as 0, and an empty track gives the origin.
Vector3 GhostTrack::At(float seconds) const {
    if (positions.empty()) return Vector3::zero();
    const float t = std::max(0.0f, seconds) * sampleRate;
    const auto i = static_cast<std::size_t>(t);
    if (i + 1 >= positions.size()) return positions.back();
    return Vector3::Lerp(positions[i], positions[i + 1], t - static_cast<float>(i));
}

// Decode refuses a count of 0 or above kMaxSamples, so a track meant to be loaded again must stay
// within that range.
std::string GhostTrack::Encode() const {
    std::string out(kMagic);
    PutFloat(out, sampleRate);
    PutU32(out, static_cast<std::uint32_t>(positions.size()));
    for (const Vector3& p : positions) {
        PutFloat(out, p.x);
        PutFloat(out, p.y);
        PutFloat(out, p.z);
    }
    return out;
}

std::optional<GhostTrack> GhostTrack::Decode(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    GhostTrack track;
    track.sampleRate = GetFloat(bytes, 8);
    const std::uint32_t count = GetU32(bytes, 12);
    if (!std::isfinite(track.sampleRate) || track.sampleRate < 1.0f || track.sampleRate > 1000.0f)
        return std::nullopt;
    // The count is limited before anything is reserved, and the size must match exactly: 3
    // positions need 16 + 36 = 52 bytes. This also keeps the reads below inside the buffer.
    if (count == 0 || count > kMaxSamples || bytes.size() != kHeaderBytes + std::size_t{count} * 12)
        return std::nullopt;
    track.positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + i * 12;
        const Vector3 p{GetFloat(bytes, at), GetFloat(bytes, at + 4), GetFloat(bytes, at + 8)};
        for (const float c : {p.x, p.y, p.z})
            if (!std::isfinite(c) || std::abs(c) > kMaxCoordinate) return std::nullopt;
        track.positions.push_back(p);
    }
    return track;
}

std::string GhostTrack::PathFor(std::string_view level) {
    std::string name;
    for (const char c : level.substr(0, kMaxNameBytes)) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name += plain ? c : '_';
    }
    // Names that differ only in the characters replaced above must not share a file (FNV-1a of the name).
    std::uint32_t hash = 2166136261u;
    // Hashes the whole name, not just the 64 bytes kept above, so long names that share a
    // beginning also get different hashes as a rule.
    for (const char c : level) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    name += '-' + std::to_string(hash);
    return DataFolder::Join({"ghosts", name + ".ghost"});
}

std::optional<GhostTrack> GhostTrack::Load(std::string_view level) {
    const std::string path = PathFor(level);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;  // no best run yet
    std::optional<GhostTrack> track;
    // Type and size are checked before reading, so a folder or an oversized file is never read
    // into memory.
    if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxFileBytes)
        if (const auto bytes = Files::ReadAll(path)) track = Decode(*bytes);
    if (!track) Log::Warn("Ghost: " + Log::Quote(path, 200) + " is not a ghost track; no ghost runs");
    return track;
}

bool GhostTrack::Save(std::string_view level) const {
    const std::string path = PathFor(level);
    // The folder must exist before the write; if it can't be made, the failure shows up as a
    // failed write below.
    Files::MakeFolders(DataFolder::Join("ghosts"));
    if (Files::WriteAtomic(path, Encode())) return true;
    Log::Warn("Ghost: could not write " + Log::Quote(path, 200));
    return false;
}

}  // namespace vl
