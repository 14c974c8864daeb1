/*
 * Scrambles text by decoding UTF-8 to UTF-16, XORing each code unit with the key and encoding the
 * result as UTF-8 again. Applying it twice restores valid text, which depends on both converters
 * carrying lone surrogates through unchanged.
 */
#include "flow/EncryptorDecryptor.h"

namespace vl {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more code units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80u) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((b & 0xE0u) == 0xC0u) { extra = 1; cp = b & 0x1Fu; minimum = 0x80; }
        else if ((b & 0xF0u) == 0xE0u) { extra = 2; cp = b & 0x0Fu; minimum = 0x800; }
        else if ((b & 0xF8u) == 0xF0u) { extra = 3; cp = b & 0x07u; minimum = 0x10000; }
        else { out.push_back(kReplacement); ++i; continue; }
        // A sequence cut off by the end of the text costs one U+FFFD for its lead byte; the bytes
        // after it are then read afresh.
        if (i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (!IsContinuation(s[i + static_cast<std::size_t>(k)])) { ok = false; break; }
            cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3Fu);
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80, and so becomes
        // U+FFFD twice, once per byte.
        if (!ok || cp < minimum || cp > 0x10FFFF) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            // A three-byte surrogate is kept as the code unit it names (the generalised form).
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = text[i];
        // Only a high surrogate directly followed by a low one is joined; a lone one falls through
        // to the three-byte branch.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string EncryptorDecryptor::EncryptDecrypt(std::string_view text) {
    std::u16string units = Utf8ToUtf16(text);
    // 1453 is 0x5AD, so 'A' (0x41) becomes 0x5EC, written as the two bytes D7 AC; XOR with the
    // same mask gives 0x41 back.
    const auto mask = static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu);
    for (char16_t& c : units) c = static_cast<char16_t>(c ^ mask);
    return Utf16ToUtf8(units);
}

}  // namespace vl
