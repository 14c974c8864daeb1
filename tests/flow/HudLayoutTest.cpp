/*
 * Checks the text form of a HUD layout and the search for controls that cover each other. A
 * placement is written as x, y and scale, each closed by a semicolon, and parsing takes the pieces
 * back in threes up to the number of controls asked for. The overlap cases form a table that one
 * parameterized test runs through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/HudLayout.h"

namespace vl {
namespace {

TEST(LayoutText, WritesTheDocumentedExample) {
    std::string text;
    hud::AppendPlacement(text, {{-300.0f, 120.0f}, 1.0f});
    hud::AppendPlacement(text, {{250.5f, -80.0f}, 1.2f});
    EXPECT_EQ(text, "-300;120;1;250.5;-80;1.2;");
}

TEST(LayoutText, RoundTripsToSevenSignificantDigits) {
    std::string text;
    const hud::Placement in[] = {{{123.4567f, -0.001234f}, 1.5f}, {{1e6f, 3.1415926f}, 0.3f}};
    for (const auto& p : in) hud::AppendPlacement(text, p);
    const auto out = hud::Parse(text, 2);
    ASSERT_EQ(out.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        // The tolerance is relative, a millionth of the value, because the text keeps significant
        // digits and not decimal places: 1e6 may be off by 1, but 3.1415926 only by about
        // 0.000003.
        EXPECT_NEAR(out[k].position.x, in[k].position.x, std::abs(in[k].position.x) * 1e-6f);
        EXPECT_NEAR(out[k].position.y, in[k].position.y, std::abs(in[k].position.y) * 1e-6f);
        EXPECT_FLOAT_EQ(out[k].scale, in[k].scale);
    }
}

TEST(LayoutText, ParsingStopsAtTheFirstIncompleteControl) {
    struct Case {
        const char* text;
        std::size_t controls;
        std::size_t parsed;
    };
    // What counts is the number of pieces between separators, not their content. "1;2;1;3;4" has
    // five, one whole control and two left over; a final semicolon adds an empty sixth, which
    // completes the second control.
    const Case cases[] = {
        {"", 3, 0},
        {"1;2;1;", 3, 1},
        {"1;2;1;3;4;1;", 3, 2},
        {"1;2;1;3;4", 3, 1},      // second control lacks its scale
        {"1;2;1;3;4;", 3, 2},     // the empty last piece is there: it reads as 0
        {"1;2;1;3;4;1;5;6;1;7;8;1;", 2, 2},  // extra fields are ignored
        {"1;2;1", 1, 1},          // no final separator
    };
    for (const Case& c : cases) EXPECT_EQ(hud::Parse(c.text, c.controls).size(), c.parsed) << c.text;
}

TEST(LayoutText, UnparsableFieldsReadAsZero) {
    struct Case {
        const char* field;
        float value;
    };
    // Blanks around a number and a leading plus are accepted, but other leftover characters spoil
    // the whole field: "12abc" gives 0, not 12. 1e50 is beyond the range of a float and gives 0
    // too.
    const Case cases[] = {{"abc", 0.0f}, {"12abc", 0.0f}, {"", 0.0f},   {" 7.5 ", 7.5f}, {"+2", 2.0f},
                          {"-0.25", -0.25f}, {"1e50", 0.0f}, {"1,5", 0.0f}, {"--1", 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(hud::ParseNumber(c.field), c.value) << c.field;
}

// Stored text can be anything: every case parses to at most the controls asked for, fast, and a
// field that is not a plain number reads as 0 or as the non-finite value the settings then refuse.
TEST(LayoutText, HostileTextParsesWithoutHarm) {
    // Ten million empty fields would make over three million controls; the limit of 16 passed to
    // Parse is what bounds the result.
    const std::string tenMegabytes(10 << 20, ';');
    const std::string longNumber = "1" + std::string(1 << 20, '0') + ";2;1;";
    // The explicit length of 9 carries the text past its embedded zero byte, where a plain C
    // string would end. With the tail this makes seven pieces, so two controls.
    const std::string controls = std::string("\x1b[2J\0;\n;\t\r", 9) + ";1;1;1;";
    struct Case {
        std::string text;
        std::size_t parsed;
    };
    const Case cases[] = {{tenMegabytes, 16}, {longNumber, 1}, {controls, 2}, {"inf;nan;-inf;1e-50;0x10;\xff\xfe;", 2}};
    for (const Case& c : cases) {
        const auto placements = hud::Parse(c.text, 16);
        EXPECT_EQ(placements.size(), c.parsed) << c.text.substr(0, 40);
        for (const auto& p : placements) {
            const bool finite = std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.scale);
            // Only the case that starts with "inf" may give non-finite values, since ParseNumber
            // passes a written infinity through.
            EXPECT_TRUE(finite || c.text.starts_with("inf")) << c.text.substr(0, 40);
        }
    }
    EXPECT_EQ(hud::Parse(longNumber, 1)[0].position.x, 0.0f) << "too large for a float";
    EXPECT_TRUE(std::isinf(hud::ParseNumber("inf")));
    EXPECT_EQ(hud::ParseNumber("0x10"), 0.0f);
}

struct OverlapCase {
    const char* what;
    std::vector<hud::Disc> discs;
    // Index pairs into discs, the lower index first and the pairs in ascending order; the
    // comparison is exact, so order matters.
    std::vector<std::pair<std::size_t, std::size_t>> expected;
};

class Overlaps : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlaps, AreTheControlsThatCoverEachOther) {
    const OverlapCase& c = GetParam();
    std::vector<std::pair<std::size_t, std::size_t>> found = {{7, 7}};  // replaced, not appended to
    hud::FindOverlaps(c.discs, 2.0f, found);
    EXPECT_EQ(found, c.expected) << c.what;
}

// The second number of a disc is its radius: two of 50 with centres 100 apart just touch. At 99
// they overlap by 1, inside the tolerance of 2, and at 90 by 10, which counts. The diagonal pair
// is about 113 apart. A radius of 0 marks a control without a place, which overlaps nothing even
// at the same centre.
INSTANTIATE_TEST_SUITE_P(
    Table, Overlaps,
    ::testing::Values(OverlapCase{"apart", {{{0, 0}, 50}, {{200, 0}, 50}}, {}},
                      OverlapCase{"edge to edge", {{{0, 0}, 50}, {{100, 0}, 50}}, {}},
                      OverlapCase{"within the tolerance", {{{0, 0}, 50}, {{99, 0}, 50}}, {}},
                      OverlapCase{"covering", {{{0, 0}, 50}, {{90, 0}, 50}}, {{0, 1}}},
                      OverlapCase{"one inside the other", {{{0, 0}, 80}, {{5, 5}, 10}}, {{0, 1}}},
                      // Square corners would touch here; the round controls do not.
                      OverlapCase{"diagonal neighbours", {{{0, 0}, 50}, {{80, 80}, 50}}, {}},
                      OverlapCase{"every pair once, in order",
                                  {{{0, 0}, 50}, {{500, 0}, 50}, {{60, 0}, 50}, {{30, 30}, 50}},
                                  {{0, 2}, {0, 3}, {2, 3}}},
                      OverlapCase{"a control not laid out", {{{0, 0}, 50}, {{0, 0}, 0}}, {}}));

}  // namespace
}  // namespace vl
