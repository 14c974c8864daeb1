/*
 * Checks how JSON text and files are parsed under limits on size and nesting, and how refusals are
 * worded. Parse takes text in memory, Read and ReadText take a path and put it before the error,
 * and Describe turns a value into a short excerpt. Results carry either a value or an error, and
 * many tests compare the whole message because it must name the exact place. The file tests write
 * their input into a temporary folder through a shared fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/store/JsonFile.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

using Json = JsonFile::Json;

// The object is level 1 and its 10 characters come before the first bracket, so the 64th bracket,
// at column 10 + 64 = 74, opens level 65. The unclosed text gives the same message, which shows
// that depth is judged before syntax.
TEST(JsonFileParse, RefusesNestingPastTheLimitBeforeParsing) {
    // Unclosed and closed: the parser would accept the second, and printing it would recurse 50 000 deep.
    const std::string open = "{\"events\":" + std::string(50000, '[');
    const std::string closed = open + std::string(50000, ']') + "}";
    for (const std::string& text : {open, closed}) {
        const auto result = JsonFile::Parse(text);
        EXPECT_EQ(result.error, "line 1, column 74: nested deeper than 64 levels");
        EXPECT_TRUE(result.value.is_null());
    }
    const JsonLimits two{.maxDepth = 2};
    // Depth counts what is open at once, so the two inner values side by side both sit at level 2.
    EXPECT_TRUE(JsonFile::Parse("[[1], {\"a\": 2}]", two).ok());
    EXPECT_EQ(JsonFile::Parse("[[[1]]]", two).error, "line 1, column 3: nested deeper than 2 levels");
    // Brackets in strings, escaped quotes included, are text.
    EXPECT_TRUE(JsonFile::Parse(R"(["[[[\"[[[", "{{{"])", two).ok());
}

TEST(JsonFileParse, SyntaxErrorsGiveThePlaceAndAShortToken) {
    EXPECT_EQ(JsonFile::Parse("{\n  \"a\": 1,,\n}").error,
              "line 2, column 10: syntax error while parsing object key - unexpected ','; expected string literal");
    // A control character deep in a 10 MB string: nlohmann quotes all it read of that string.
    const std::string text = "[\"" + std::string(10 << 20, 'a') + "\n\"]";
    const std::string error = JsonFile::Parse(text, JsonLimits{.maxBytes = 16 << 20}).error;
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find("line 1, column 10485763: "), std::string::npos) << error;
    EXPECT_NE(error.find("last read: '\"aaa"), std::string::npos) << error;
    // The offending line break must not reach the message raw, so that an error stays on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The token sits before what was expected; a long run of whitespace is shortened there too.
    const std::string spaces = JsonFile::Parse("{" + std::string(5000, '\n') + "*}").error;
    EXPECT_LT(spaces.size(), 300u) << spaces.substr(0, 300);
    EXPECT_TRUE(spaces.ends_with("'; expected string literal")) << spaces.substr(0, 300);
    // A 1 with 400 zeros is far above the largest double, about 1.8e308. The column is that of the
    // number's first digit.
    const std::string overflow = JsonFile::Parse("[1" + std::string(400, '0') + "]").error;
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(overflow.rfind("line 1, column 2: number overflow parsing '1000", 0), 0u) << overflow;
    EXPECT_LT(overflow.size(), 120u);
}

// The limit is inclusive: 5 bytes pass a limit of 5, and 6 do not.
TEST(JsonFileParse, RefusesTextOverTheSizeLimit) {
    EXPECT_EQ(JsonFile::Parse("[1, 2]", JsonLimits{.maxBytes = 5}).error, "is 6 bytes, more than the 5 this file may have");
    EXPECT_TRUE(JsonFile::Parse("[1,2]", JsonLimits{.maxBytes = 5}).ok());
}

TEST(JsonFileParse, OrderedKeepsMemberOrder) {
    const auto result = JsonFile::Parse<JsonFile::OrderedJson>(R"({"z": 1, "a": 2})");
    ASSERT_TRUE(result.ok()) << result.error;
    // An object sorted by key would give "a" first.
    EXPECT_EQ(result.value.begin().key(), "z");
}

// One row of the table below: the JSON to parse, the limit handed to Describe, and the exact text
// expected.
struct ExcerptCase {
    const char* json;
    std::size_t maxBytes;
    const char* described;
};

class JsonFileDescribe : public testing::TestWithParam<ExcerptCase> {};

TEST_P(JsonFileDescribe, QuotesAShortExcerpt) {
    const Json value = Json::parse(GetParam().json);
    EXPECT_EQ(JsonFile::Describe(value, GetParam().maxBytes), GetParam().described);
}

// Strings are cut at the limit and followed by their full length, so "abcdefghij" at 4 becomes
// "abcd"... (10 bytes). The cut also applies to a string inside an object. Line breaks come out
// escaped, which keeps the excerpt on one line. The last case has six nested arrays and room to
// spare, yet the sixth is replaced by "...", so depth is limited apart from length.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFileDescribe,
    testing::Values(ExcerptCase{"3", 8, "number 3"}, ExcerptCase{"null", 8, "null"},
                    ExcerptCase{R"("a\nb")", 8, R"(string "a\nb")"},
                    ExcerptCase{R"("abcdefghij")", 4, R"(string "abcd"... (10 bytes))"},
                    ExcerptCase{"[1, [2, 3]]", 48, "array [1,[2,3]]"}, ExcerptCase{"[]", 48, "array []"},
                    ExcerptCase{"[1, 2, 3, 4, 5, 6]", 4, "array [1,2,...]"},
                    ExcerptCase{R"({"k": "long text", "x": 1})", 8, R"(object {"k":"long tex"... (9 bytes),...})"},
                    ExcerptCase{"[[[[[[1]]]]]]", 48, "array [[[[[...]]]]]"}));

class JsonFileRead : public testing::Test {
protected:
    // Returns the full path, so a test can write a file and read it in one expression.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned. Binary mode keeps them as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    test::TempFolder folder_;
};

TEST_F(JsonFileRead, ReadsAFileAndPrefixesErrorsWithItsPath) {
    const auto good = JsonFile::Read(Write("good.json", R"({"a": [1, 2]})"));
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.value["a"][1], 2);
    const std::string bad = Write("bad.json", "{\n\"a\": }");
    EXPECT_EQ(JsonFile::Read(bad).error.rfind(bad + ": line 2, column 6: syntax error", 0), 0u) << JsonFile::Read(bad).error;
}

TEST_F(JsonFileRead, RefusesWhatIsNotASmallRegularFile) {
    const std::string missing = folder_ / "missing.json";
    EXPECT_EQ(JsonFile::Read(missing).error, missing + ": cannot read (No such file or directory)");
    EXPECT_EQ(JsonFile::Read(folder_.path()).error, folder_.path() + ": is a folder, not a file");
    // A pipe with no writer would block a plain open for ever; a device would never end.
    const std::string pipe = folder_ / "pipe";
    // The kind of file has to be checked without waiting for a writer, or this test would hang
    // instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(JsonFile::Read(pipe).error, pipe + ": is not a regular file");
    EXPECT_EQ(JsonFile::Read("/dev/zero").error, "/dev/zero: is not a regular file");
    // 50 MB without a byte on disk: refused from its size alone.
    const std::string huge = folder_ / "huge.json";
    // 50 << 20 is 52428800 bytes, above the default limit of 8388608. Truncating an empty file
    // upwards leaves a hole that takes no space.
    ASSERT_EQ(::truncate(Write("huge.json", "").c_str(), 50 << 20), 0);
    EXPECT_EQ(JsonFile::Read(huge).error, huge + ": is 52428800 bytes, more than the 8388608 this file may have");
    const std::string unreadable = Write("locked.json", "{}");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    // Root can read a file whatever its mode, so the refusal can be seen only as another user.
    if (::geteuid() != 0) {
        EXPECT_EQ(JsonFile::Read(unreadable).error, unreadable + ": cannot read (Permission denied)");
    }
}

TEST_F(JsonFileRead, ReadTextGivesTheBytesUnderTheLimit) {
    // The length is given because a string built from the bare literal would end at the zero byte.
    const std::string path = Write("text.clv", std::string("a\0b", 3));
    EXPECT_EQ(JsonFile::ReadText(path, 3).text, std::string("a\0b", 3));
    EXPECT_EQ(JsonFile::ReadText(path, 2).error, path + ": is 3 bytes, more than the 2 this file may have");
    // An empty file fits even a limit of 0.
    EXPECT_EQ(JsonFile::ReadText(Write("empty", ""), 0).text, "");
}

}  // namespace
}  // namespace vl
