/*
 * Table-driven tests of ParseAppOptions: one table of command lines it has to accept, with a check
 * of the resulting options, and one of lines it has to refuse, with the start of the expected
 * message. Both tests take the same path: a row's text is cut into words by Split, parsed, and the
 * result's ok() decides whether the options or the error is looked at. Rows share no state, so a
 * new case is one more row in the right table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/AppOptions.h"

namespace vl {
namespace {

// Cuts at runs of whitespace and knows no quoting, so a row cannot hold a value with a space in
// it. An empty line gives no words at all, and "--data-dir=" stays one word with nothing after the
// equals sign.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> args;
    for (std::string word; in >> word;) args.push_back(word);
    return args;
}

// The check runs only once the line has parsed, so it can read the options without asking for
// success again.
struct GoodCase {
    const char* line;
    std::function<void(const AppOptions&)> check;
};

TEST(AppOptionsParse, ReadsGoodCommandLines) {
    const GoodCase cases[] = {
        {"--headless --scene Demo --frames 120",
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scene, "Demo");
             // A scene given by name has no index; the next row's "99" has one.
             EXPECT_FALSE(o.sceneIndex().has_value());
             EXPECT_EQ(o.frames, 120);
             // Options left off the line must keep their defaults, which the checks from here to
             // the end of this row cover.
             EXPECT_EQ(o.dt, AppOptions::kDefaultFrameTime);
             EXPECT_FALSE(o.seed.has_value());
             EXPECT_FALSE(o.quiet);
             EXPECT_TRUE(o.traces.empty());
         }},
        {"--headless --scene 99 --frames 0 --dt 0.02 --seed 18446744073709551615 --quiet",
         [](const AppOptions& o) {
             // Comparing an optional with a plain number also fails when the optional is empty, so
             // no separate has_value() check is needed.
             EXPECT_EQ(o.sceneIndex(), 99);
             // Zero is a real frame count, distinct from the -1 that the empty command line
             // leaves.
             EXPECT_EQ(o.frames, 0);
             // The comparison is exact, so the parsed text must come out as the same float as the
             // literal.
             EXPECT_EQ(o.dt, 0.02f);
             // 2^64 - 1, the largest unsigned 64-bit value; the refusal table tries the number one
             // above it.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
             EXPECT_TRUE(o.quiet);
         }},
        {"--frames=3 --headless --scene=Demo --dt=1 --input=in.json --data-dir=/tmp/d",
         [](const AppOptions& o) {
             EXPECT_EQ(o.frames, 3);
             EXPECT_EQ(o.scene, "Demo");
             // The upper end of the range is included: 1 passes here, while 2 is refused below.
             EXPECT_EQ(o.dt, 1.0f);
             EXPECT_EQ(o.inputPath, "in.json");
             EXPECT_EQ(o.dataDir, "/tmp/d");
         }},
        // Expressions run to the next option; a second --trace appends in order.
        {"--headless --scene Demo --frames 2 --trace A/B.c D.active --seed 4 --trace=E/Transform.position F/G.h",
         [](const AppOptions& o) {
             // The first --trace takes two words and stops at --seed; the second takes its value
             // after the equals sign and the word that follows as well.
             EXPECT_EQ(o.traces, (std::vector<std::string>{"A/B.c", "D.active", "E/Transform.position", "F/G.h"}));
             // Shows that the list of expressions did not swallow the option after it.
             EXPECT_EQ(o.seed, 4u);
         }},
        // The editor opens a level file instead of playing it.
        {"--scene LevelEditor --level a.level", [](const AppOptions& o) { EXPECT_EQ(o.scene, "LevelEditor"); }},
        {"--level a.level --scene 8", [](const AppOptions& o) { EXPECT_EQ(o.scene, "8"); }},
        {"", [](const AppOptions& o) { EXPECT_FALSE(o.headless); EXPECT_TRUE(o.scene.empty()); EXPECT_EQ(o.frames, -1); }},
        {"--scene 1 --screenshot shot.png --frames 30",
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.screenshotPath, "shot.png");
             EXPECT_EQ(o.frames, 30);
         }},
        {"--input flow.json --shots /tmp/run --shot-every 15 --frames 600",
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.inputPath, "flow.json");
             EXPECT_EQ(o.shotsPrefix, "/tmp/run");
             EXPECT_EQ(o.shotEvery, 15);
             EXPECT_EQ(o.frames, 600);
         }},
        {"--shot-every=1 --shots=a", [](const AppOptions& o) { EXPECT_EQ(o.shotEvery, 1); EXPECT_EQ(o.shotsPrefix, "a"); }},
        {"--window 2340x1080", [](const AppOptions& o) { EXPECT_EQ(o.windowWidth, 2340); EXPECT_EQ(o.windowHeight, 1080); }},
        {"--window=64x8192", [](const AppOptions& o) { EXPECT_EQ(o.windowWidth, 64); EXPECT_EQ(o.windowHeight, 8192); }},
        // Help wins over whatever else is missing.
        {"--headless --help", [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto args = Split(c.line);
        const AppOptionsResult result = ParseAppOptions(args);
        // Has to be an ASSERT: the options of a failed parse must not reach the check. It also
        // ends the whole test, so rows after a failing one are not run.
        ASSERT_TRUE(result.ok()) << result.error;
        c.check(result.options);
    }
}

// A row may give only the first words of the message, leaving out a tail such as the quoted value.
struct BadCase {
    const char* line;
    const char* error;  // start of the message
};

TEST(AppOptionsParse, RefusesBadCommandLinesNamingTheMistake) {
    // Most rows begin with a complete headless command so that the mistake under test is the only
    // one to report. A word starting with two dashes is not taken as a value, so "--scene --frames
    // 3" lacks a name, whereas "-1" is taken and then refused as a number.
    const BadCase cases[] = {
        {"--headless --frames 3", "--headless needs --scene NAME|INDEX"},
        {"--headless --scene Demo", "--headless needs --frames N"},
        {"--headless --scene --frames 3", "--scene needs a scene name or build index"},
        {"--headless --scene Demo --frames", "--frames needs a number of frames"},
        {"--headless --scene Demo --frames -1", "--frames needs a whole number of frames from 0 up, not '-1'"},
        {"--headless --scene Demo --frames 10x", "--frames needs a whole number of frames from 0 up, not '10x'"},
        {"--headless --scene Demo --frames 99999999999", "--frames needs a whole number of frames from 0 up"},
        {"--headless --scene Demo --frames 1 --dt 0", "--dt needs a frame time in seconds above 0 and at most 1, not '0'"},
        {"--headless --scene Demo --frames 1 --dt -0.1", "--dt needs a frame time in seconds above 0"},
        {"--headless --scene Demo --frames 1 --dt nan", "--dt needs a frame time in seconds above 0"},
        {"--headless --scene Demo --frames 1 --dt inf", "--dt needs a frame time in seconds above 0"},
        {"--headless --scene Demo --frames 1 --dt 2", "--dt needs a frame time in seconds above 0"},
        {"--headless --scene Demo --frames 1 --dt 0.0.1", "--dt needs a frame time in seconds above 0"},
        {"--headless --scene Demo --frames 1 --seed -3", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--headless --scene Demo --frames 1 --seed 18446744073709551616", "--seed needs a whole number"},
        {"--headless --scene Demo --frames 1 --trace", "--trace needs at least one expression"},
        {"--headless --scene Demo --frames 1 --trace --quiet", "--trace needs at least one expression"},
        {"--headless --scene Demo --frames 1 --trace A.active A.active", "--trace A.active is given twice"},
        {"--headless --scene Demo --frames 1 --input", "--input needs a script file"},
        {"--headless --scene Demo --frames 1 --data-dir=", "--data-dir needs a folder"},
        {"--headless --scene Demo --frames 1 --screenshot a.png", "--screenshot needs the window"},
        {"--screenshot a.png", "--screenshot needs --frames N"},
        {"--headless=yes --scene Demo --frames 1", "--headless takes no value"},
        {"--shots run", "--shots needs --shot-every K"},
        {"--window", "--window needs a window size WxH"},
        {"--window 1280x", "--window needs a window size WxH, each side 64 to 8192 pixels, not '1280x'"},
        {"--window 99999x720", "--window needs a window size WxH, each side 64 to 8192 pixels, not '99999x720'"},
        {"--shot-every 5", "--shot-every needs --shots PREFIX"},
        {"--shots --shot-every 5", "--shots needs a file name prefix"},
        {"--shots run --shot-every", "--shot-every needs a number of frames"},
        {"--shots run --shot-every 0", "--shot-every needs a whole number of frames from 1 up, not '0'"},
        {"--shots run --shot-every 2.5", "--shot-every needs a whole number of frames from 1 up, not '2.5'"},
        {"--headless --scene Demo --frames 1 --shots run --shot-every 5", "--shots needs the window"},
        {"--trace A.active", "--trace needs --headless"},
        {"--size 1280", "--size needs a window size WxH, each side 64 to 8192 pixels, not '1280'"},
        {"--size 10x720", "--size needs a window size WxH"},
        {"--size 1280x720x2", "--size needs a window size WxH"},
        {"--level a.level --scene Demo", "--level plays its own scene; leave out --scene"},
        {"--replay r.json --seed 3", "--replay starts its own scene, level, seed and input"},
        {"--replay r.json --level a.level", "--replay starts its own scene, level, seed and input"},
        {"--save-replay r.json", "--save-replay needs --headless"},
        {"--headless --scene Demo --frames 1 --fps 30", "unknown option --fps"},
        {"--headless --scene Demo --frames 1 extra", "unexpected argument 'extra'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto args = Split(c.line);
        const AppOptionsResult result = ParseAppOptions(args);
        ASSERT_FALSE(result.ok());
        // rfind with position 0 can match only at the very start, so it returns 0 for a prefix and
        // npos otherwise. The actual message is printed on failure.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        // Whatever the mistake, the message must fit on one line.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace vl
