// Level codes: every sample survives the trip, and anything that is not exactly a code of ours is
// refused with one message.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "content/SampleLevels.h"
#include "flow/ShareCode.h"
#include "platform/store/Compression.h"

namespace vl::testing {
namespace {

// A code built by hand, to say what a hostile one holds: "VL" + version + "." + base64url(header + body).
std::string Base64Url(const std::string& bytes) {
    // The base64url alphabet ends in '-' and '_' and no '=' padding is written. The single byte
    // 0xFF gives 63 from its first six bits and 48 from the two left over, so it becomes "_w".
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    // Used-up bits stay in the buffer above the live ones and fall off the top as it shifts. That
    // is harmless, because the type is unsigned and every read masks six bits.
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7F could be sign-extended where char is signed and
        // overwrite the bits still waiting.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) out += alphabet[(buffer >> (bits -= 6)) & 0x3F];
    }
    // One or two bits short of a letter cannot happen here: two or four bits are left over, and
    // they are moved up and filled with zeros.
    if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 0x3F];
    return out;
}

// Big-endian, highest byte first: 100 becomes 00 00 00 64. The brace list keeps zero bytes, which
// a C string would end at.
std::string U32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Checksum and length are passed in rather than computed, so that a case can misstate one field
// while the rest of the code stays correct.
std::string Code(const std::string& text, std::uint32_t crc, std::uint32_t length, int version = 1) {
    return "VL" + std::to_string(version) + "." + Base64Url(U32(crc) + U32(length) + Compression::Deflate(text));
}

// The honest form: both header fields are taken from the text itself, so only the text can be the
// reason for a refusal.
std::string Code(const std::string& text) {
    return Code(text, Compression::Crc32(text), static_cast<std::uint32_t>(text.size()));
}

TEST(ShareCode, EverySampleLevelComesBackTheSame) {
    const auto samples = content::SampleLevels();
    // Keeps the loop from passing on an empty list.
    ASSERT_GE(samples.size(), 3u);
    for (const level::Document& sample : samples) {
        const std::string code = ShareCode::Encode(sample);
        ASSERT_FALSE(code.empty()) << sample.name;
        // '#' and '|' separate the fields of the plain level text, so a code holding neither
        // cannot be confused with it.
        EXPECT_EQ(code.find_first_of(" \n#|"), std::string::npos) << "one line of plain text";
        const ShareCode::Result back = ShareCode::Decode(code);
        ASSERT_TRUE(back.ok) << sample.name << ": " << back.message;
        EXPECT_EQ(level::Format(back.level), level::Format(sample));
        // Pasted from a chat that wrapped it and added a line break.
        std::string wrapped = code;
        // The step is 41 because each inserted break takes a place itself: breaks at 40, 81 and
        // 122 leave lines of 40 characters.
        for (std::size_t at = 40; at < wrapped.size(); at += 41) wrapped.insert(at, "\n");
        EXPECT_TRUE(ShareCode::Decode("  " + wrapped + "\r\n").ok) << sample.name;
    }
}

TEST(ShareCode, HostileCodesAreRefusedWithTheirOneMessage) {
    const std::string level = level::Format(content::SampleLevels().front());
    const std::string good = Code(level);
    // Shows that the hand-made builder agrees with Decode. Otherwise the refusals below could come
    // from a mistake in the builder.
    ASSERT_TRUE(ShareCode::Decode(good).ok);
    std::string flipped = good;
    // The replacement is still a letter of the alphabet, so the code has to fail as damaged and
    // not as something that is no code.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    // Two megabytes of one letter deflate to a few kilobytes.
    const std::string bomb(2u << 20, 'a');
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(3000, '\0');
    for (char& c : noise) c = static_cast<char>(random());

    struct Case {
        const char* what;
        std::string code;
        const char* message;
    };
    // Each row pairs a broken code with the one message it must give. good.substr(4) drops "VL1."
    // so that another prefix can go in front. The row that inflates past the bound declares only
    // 100 bytes, so the declared length alone cannot reveal its size.
    const Case cases[] = {
        {"empty", "", ShareCode::kNotACode},
        {"random bytes", noise, ShareCode::kNotACode},
        {"random letters after the prefix", "VL1." + Base64Url(U32(0) + U32(100) + noise), ShareCode::kDamaged},
        {"truncated", good.substr(0, good.size() - 12), ShareCode::kDamaged},
        {"header only", good.substr(0, 10), ShareCode::kDamaged},
        {"a changed letter", flipped, ShareCode::kDamaged},
        {"wrong checksum", Code(level, Compression::Crc32(level) ^ 1u, static_cast<std::uint32_t>(level.size())),
         ShareCode::kDamaged},
        {"wrong length", Code(level, Compression::Crc32(level), static_cast<std::uint32_t>(level.size() - 1)),
         ShareCode::kDamaged},
        {"future version", Code(level, Compression::Crc32(level), static_cast<std::uint32_t>(level.size()), 2),
         ShareCode::kNewerVersion},
        {"version zero", Code(level, Compression::Crc32(level), static_cast<std::uint32_t>(level.size()), 0),
         ShareCode::kNotACode},
        {"huge version number", "VL99999999999999." + good.substr(4), ShareCode::kNotACode},
        {"a character outside the alphabet", good.substr(0, 20) + "*" + good.substr(21), ShareCode::kNotACode},
        {"over-size code", "VL1." + std::string(ShareCode::kMaxCodeChars, 'A'), ShareCode::kTooLarge},
        {"declared length past the bound", Code(level, Compression::Crc32(level), ShareCode::kMaxLevelBytes + 1),
         ShareCode::kTooLarge},
        {"inflates past the bound", Code(bomb, Compression::Crc32(bomb), 100), ShareCode::kTooLarge},
        {"text that is no level", Code("just some words"), ShareCode::kNoLevel},
        {"a level of another version", Code("7#Name#me#Floor|0,0,0|0,0,0|1,1,1"), ShareCode::kNoLevel},
    };
    for (const Case& c : cases) {
        const ShareCode::Result r = ShareCode::Decode(c.code);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        // A refusal must not hand over a half-read level.
        EXPECT_TRUE(r.level.pieces.empty()) << c.what;
    }
}

TEST(ShareCode, ALevelTooLargeForACodeGivesNone) {
    level::Document huge;
    // The name alone is one byte over the limit, so the level is too large whatever else its text
    // holds.
    huge.name = std::string(ShareCode::kMaxLevelBytes + 1, 'n');
    EXPECT_TRUE(ShareCode::Encode(huge).empty());
}

TEST(Compression, InflateStopsAtItsBoundAndRefusesTrailingBytes) {
    const std::string text(100000, 'x');
    const std::string packed = Compression::Deflate(text);
    // The bound is inclusive: exactly 100000 bytes pass, and a bound of 99999 is refused on the
    // next line.
    EXPECT_EQ(Compression::Inflate(packed, text.size()).status, InflateStatus::Ok);
    EXPECT_EQ(Compression::Inflate(packed, text.size() - 1).status, InflateStatus::TooLarge);
    EXPECT_EQ(Compression::Inflate(packed + "junk", text.size()).status, InflateStatus::Corrupt);
    EXPECT_EQ(Compression::Inflate(packed.substr(0, packed.size() / 2), text.size()).status, InflateStatus::Corrupt);
}

}  // namespace
}  // namespace vl::testing
