// The scrambling of custom level files: every UTF-16 code unit XOR one fixed key, so the same
// operation scrambles and descrambles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

class EncryptorDecryptor {
public:
    // Only the low 16 bits act. Kept below 0x800 with bit 7 set: ASCII then never scrambles into a
    // control character (no newline can appear inside a scrambled line), and no code unit crosses
    // into or out of the surrogate range, so surrogate pairs stay pairs.
    static constexpr std::int32_t key = 1453;

    // UTF-8 in, UTF-8 out, the same number of UTF-16 code units. Invalid UTF-8 bytes read as
    // U+FFFD; lone surrogates are carried in their three-byte form so the round trip holds.
    [[nodiscard]] static std::string EncryptDecrypt(std::string_view text);
};

// UTF-8 <-> UTF-16 as used above; exposed for the tests and the level tools.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view text);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace vl
