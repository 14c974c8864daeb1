/*
 * Packs a level into a short pasteable code and reads such a code back. Encode formats the level,
 * puts a checksum and length in front of the deflated text and writes it all in URL-safe
 * characters behind the prefix and version. Decode undoes these steps in reverse order and stops
 * at the first one that fails, with the message that fits. Both ends share the same size bounds,
 * so a code that Encode returns is not refused by Decode for its size.
 */
#include "flow/ShareCode.h"

#include <array>
#include <cstdint>

#include "platform/store/Compression.h"

namespace vl {

namespace {

constexpr std::string_view kPrefix = "VL";
constexpr std::size_t kHeaderBytes = 8;  // CRC-32 and length
// Six digits keep the version at 999999 or below, so building it up in an int cannot overflow.
constexpr std::size_t kMaxVersionDigits = 6;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Takes six bits at a time from the top, with no '=' padding. The single byte 'M' (0x4D) gives 19
// and then 16, so "TQ".
std::string Base64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Old bits shifted out of the top do no harm: fewer than six are still waiting when the
        // next byte comes in.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    // The last two or four bits are filled up with zeros on the right to make a full character.
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    return out;
}

// The values must match the order of kAlphabet; -1 marks a foreign character.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// False on a character outside the alphabet. Leftover bits are dropped: a cut code is then caught by
// its stream and checksum, as damaged rather than foreign.
bool FromBase64Url(std::string_view text, std::string& out) {
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (IsSpace(c)) continue;
        const int v = Sextet(c);
        if (v < 0) return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return true;
}

// Highest byte first, whatever the machine's own byte order; GetU32 reads it back the same way.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Needs at least four bytes in the view; Decode checks the payload's size before calling.
std::uint32_t GetU32(std::string_view in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
    return v;
}

ShareCode::Result Refuse(const char* message) {
    ShareCode::Result r;
    r.message = message;
    return r;
}

}  // namespace

std::string ShareCode::Encode(const level::Document& level) {
    const std::string text = level::Format(level);
    // Checked before compressing, because Decode would refuse a longer text however small its code
    // is.
    if (text.size() > kMaxLevelBytes) return {};
    std::string payload;
    PutU32(payload, Compression::Crc32(text));
    PutU32(payload, static_cast<std::uint32_t>(text.size()));
    payload += Compression::Deflate(text);
    std::string code = std::string(kPrefix) + std::to_string(kVersion) + "." + Base64Url(payload);
    if (code.size() > kMaxCodeChars) return {};
    return code;
}

ShareCode::Result ShareCode::Decode(std::string_view code) {
    while (!code.empty() && IsSpace(code.front())) code.remove_prefix(1);
    while (!code.empty() && IsSpace(code.back())) code.remove_suffix(1);
    if (code.size() > kMaxCodeChars) return Refuse(kTooLarge);
    if (!code.starts_with(kPrefix)) return Refuse(kNotACode);
    code.remove_prefix(kPrefix.size());
    const std::size_t dot = code.find('.');
    // A missing dot, or one directly after the prefix, leaves no version to read.
    if (dot == 0 || dot == std::string_view::npos || dot > kMaxVersionDigits) return Refuse(kNotACode);
    int version = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (code[i] < '0' || code[i] > '9') return Refuse(kNotACode);
        version = version * 10 + (code[i] - '0');
    }
    // Only a higher version is reported as newer; a lower one, such as 0, counts as no code at
    // all.
    if (version != kVersion) return Refuse(version > kVersion ? kNewerVersion : kNotACode);

    std::string payload;
    if (!FromBase64Url(code.substr(dot + 1), payload)) return Refuse(kNotACode);
    // A payload of just the header has no stream to inflate.
    if (payload.size() <= kHeaderBytes) return Refuse(kDamaged);
    const std::uint32_t crc = GetU32(payload);
    const std::uint32_t length = GetU32(std::string_view(payload).substr(4));
    // The stated length is tested before any inflating, and the inflater gets the same bound in
    // case the stream holds more than it states.
    if (length > kMaxLevelBytes) return Refuse(kTooLarge);
    InflateResult inflated = Compression::Inflate(std::string_view(payload).substr(kHeaderBytes), kMaxLevelBytes);
    if (inflated.status == InflateStatus::TooLarge) return Refuse(kTooLarge);
    if (inflated.status != InflateStatus::Ok || inflated.data.size() != length ||
        Compression::Crc32(inflated.data) != crc)
        return Refuse(kDamaged);

    Result result;
    result.level = level::Parse(inflated.data);
    // A matching checksum proves only that the text arrived whole; it must also contain a '#' and
    // carry the current level version.
    if (inflated.data.find('#') == std::string::npos || result.level.version != level::kVersion)
        return Refuse(kNoLevel);
    result.ok = true;
    return result;
}

}  // namespace vl
