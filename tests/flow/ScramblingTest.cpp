/*
 * Checks EncryptorDecryptor::EncryptDecrypt, the one call used for both directions. Because it
 * XORs UTF-16 units with a fixed mask, a second pass undoes the first. The tests go from round
 * trips to the exact mask, then to the characters that scrambled ASCII must not contain, and last
 * to malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "flow/EncryptorDecryptor.h"

namespace vl {
namespace {

TEST(Scrambling, RoundTripKeepsTextAndLength) {
    for (const std::string& text : std::initializer_list<std::string>{"abc", "", "x#My Level#rest", "\xC3\xA9t\xC3\xA9 #", "\xF0\x9F\x99\x82 smile",
                                   std::string("nul\0inside", 10)}) {
        const std::string scrambled = EncryptorDecryptor::EncryptDecrypt(text);
        EXPECT_EQ(Utf8ToUtf16(scrambled).size(), Utf8ToUtf16(text).size()) << text;
        EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(scrambled), text) << text;
    }
    EXPECT_NE(EncryptorDecryptor::EncryptDecrypt("abc"), "abc");
}

TEST(Scrambling, EachCodeUnitIsXoredWithTheLow16BitsOfTheKey) {
    const std::u16string units = Utf8ToUtf16(EncryptorDecryptor::EncryptDecrypt("a#"));
    ASSERT_EQ(units.size(), 2u);
    const auto mask = static_cast<char16_t>(EncryptorDecryptor::key & 0xFFFF);
    EXPECT_EQ(units[0], static_cast<char16_t>(u'a' ^ mask));
    EXPECT_EQ(units[1], static_cast<char16_t>(u'#' ^ mask));
}

TEST(Scrambling, ScrambledAsciiHoldsNoLineBreakOrSeparator) {
    std::string all;
    for (int c = 1; c < 128; ++c) all.push_back(static_cast<char>(c));
    const std::string scrambled = EncryptorDecryptor::EncryptDecrypt(all);
    EXPECT_EQ(scrambled.find('\n'), std::string::npos);
    EXPECT_EQ(scrambled.find('\r'), std::string::npos);
    EXPECT_EQ(scrambled.find('#'), std::string::npos);
}

TEST(Scrambling, InvalidUtf8NeverReadsOutOfBounds) {
    // Truncated sequences at the very end, stray continuation bytes, overlong forms.
    for (const std::string& bad : std::initializer_list<std::string>{"\xC3", "\xE2\x82", "\xF0\x9F\x99", "\x80\x80", "\xC0\xAF", "\xFF\xFE"}) {
        // The first pass need not be reversible for malformed bytes, so the check starts from its
        // output: two further passes must return exactly that.
        const std::string once = EncryptorDecryptor::EncryptDecrypt(bad);
        EXPECT_FALSE(once.empty());
        EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(EncryptorDecryptor::EncryptDecrypt(once)), once);
    }
}

}  // namespace
}  // namespace vl
