#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace vl {
namespace {

struct QuoteCase {
    std::string text;
    std::size_t maxBytes;
    std::string quoted;
};

class LogQuote : public testing::TestWithParam<QuoteCase> {};

TEST_P(LogQuote, EscapesAndCuts) { EXPECT_EQ(Log::Quote(GetParam().text, GetParam().maxBytes), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LogQuote,
    testing::Values(QuoteCase{"Jump", 64, "\"Jump\""}, QuoteCase{"", 64, "\"\""},
                    QuoteCase{"a\"b\\c", 64, R"("a\"b\\c")"},
                    QuoteCase{"line\nnext\r\tend", 64, R"("line\nnext\r\tend")"},
                    // ESC, DEL and the C1 CSI would drive a terminal; a NUL would cut a C string.
                    QuoteCase{"\x1b[2Jx\x7f" + std::string("\0", 1) + "\xc2\x9b", 64, R"("\u001b[2Jx\u007f\u0000\u009b")"},
                    QuoteCase{"h\xc3\xa9llo", 64, "\"h\xc3\xa9llo\""},
                    QuoteCase{"abcdefgh", 3, "\"abc\"... (8 bytes)"},
                    // Never half a character: the cut moves back to the start of the e-acute.
                    QuoteCase{"ab\xc3\xa9z", 3, "\"ab\"... (5 bytes)"},
                    QuoteCase{std::string(10 << 20, 'x'), 4, "\"xxxx\"... (10485760 bytes)"}));

TEST(LogLine, StaysOneShortLineWhateverItCarries) {
    LogCapture capture;
    Log::Warn("INPUT: bad name a\nWARN: forged\x1b[31m");
    Log::Info(std::string(1 << 20, 'y'));
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, R"(INPUT: bad name a\nWARN: forged\u001b[31m)");
    EXPECT_LT(capture.Lines()[1].text.size(), 4200u);
    EXPECT_TRUE(capture.Lines()[1].text.ends_with("... (1048576 bytes)"));
    EXPECT_EQ(capture.Lines()[1].text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace vl
