/*
 * Checks how a JSON input script becomes a list of events ordered by frame, and how a bad script
 * is refused with one line that names the problem. Parse works on text; LoadFile adds the checks
 * on the file itself and puts the path in front of the error. A result carries both a script and
 * an error, and a refused text leaves the script empty. Error messages are mostly compared in
 * full, so rewording one means changing the expected text here too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/input/InputScript.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

using Kind = InputEvent::Kind;
using Phase = InputEvent::Phase;

TEST(InputScriptParse, ReadsEveryEventKind) {
    const auto result = InputScript::Parse(R"({"events": [
        {"frame": 0, "axis": "Horizontal", "value": -0.5},
        {"frame": 1, "key": 32, "down": true},
        {"frame": 2, "button": "Fire1", "down": false},
        {"frame": 3, "pointer": [640, 360.5], "down": true},
        {"frame": 4, "pointer": [1, 2]},
        {"frame": 5, "touch": 1, "position": [100, 600], "phase": "cancelled"}
    ]})");
    // Stops the test here with the parser's message, because the checks below index into the
    // events.
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& e = result.script.events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, Kind::Axis);
    EXPECT_EQ(e[0].name, "Horizontal");
    // Exact comparison works because -0.5, like 360.5 below, has an exact binary form.
    EXPECT_EQ(e[0].value, -0.5f);
    EXPECT_EQ(e[1].kind, Kind::Key);
    EXPECT_EQ(e[1].key, 32);
    EXPECT_TRUE(e[1].down);
    EXPECT_EQ(e[2].kind, Kind::Button);
    EXPECT_EQ(e[2].name, "Fire1");
    EXPECT_FALSE(e[2].down);
    EXPECT_EQ(e[3].kind, Kind::Pointer);
    EXPECT_EQ(e[3].position.x, 640.0f);
    EXPECT_EQ(e[3].position.y, 360.5f);
    EXPECT_TRUE(e[3].hasDown);
    EXPECT_TRUE(e[3].down);
    // A pointer event may leave out "down" and then only moves the pointer; hasDown tells that
    // apart from an explicit false.
    EXPECT_FALSE(e[4].hasDown);
    EXPECT_EQ(e[5].kind, Kind::Touch);
    EXPECT_EQ(e[5].touchId, 1);
    EXPECT_EQ(e[5].phase, Phase::Cancelled);
    EXPECT_EQ(e[5].position.y, 600.0f);
    // The highest frame number used by an event, not the number of frames: events on frames 0 to 5
    // give 5.
    EXPECT_EQ(result.script.lastFrame(), 5);
}

// Order within a frame matters, because a press and a release of one key can share a frame and
// would mean something else when swapped. The sort therefore has to be stable: frame 7 gives keys
// 1, 3 and frame 2 gives 2, 4, as they stand in the text.
TEST(InputScriptParse, SortsByFrameKeepingFileOrderWithinAFrame) {
    const auto result = InputScript::Parse(R"({"events": [
        {"frame": 7, "key": 1, "down": true},
        {"frame": 2, "key": 2, "down": true},
        {"frame": 7, "key": 3, "down": true},
        {"frame": 2, "key": 4, "down": false},
        {"frame": 0, "key": 5, "down": true}
    ]})");
    ASSERT_TRUE(result.ok()) << result.error;
    // Collects the keys of one frame in the order EventsAt returns them.
    auto keys = [&](int frame) {
        std::vector<int> out;
        for (const InputEvent& e : result.script.EventsAt(frame)) out.push_back(e.key);
        return out;
    };
    EXPECT_EQ(keys(0), std::vector<int>{5});
    EXPECT_EQ(keys(2), (std::vector<int>{2, 4}));
    EXPECT_EQ(keys(7), (std::vector<int>{1, 3}));
    // Frames without events, past the last event or below zero give an empty range rather than an
    // error.
    EXPECT_TRUE(keys(1).empty());
    EXPECT_TRUE(keys(8).empty());
    EXPECT_TRUE(keys(-1).empty());
}

TEST(InputScriptParse, AcceptsAnEmptyScriptAndTheWidestKeyRange) {
    // Covers both ends of the accepted ranges: key 0 and 511, frame 0 and 2147483647, the largest
    // 32-bit int. The cases below refuse the values just outside, such as key 512 and frame -1.
    for (const char* text : {R"({"events": []})", R"({"events":[{"frame":0,"key":0,"down":true},
                                                                {"frame":2147483647,"key":511,"down":false}]})"}) {
        const auto result = InputScript::Parse(text);
        EXPECT_TRUE(result.ok()) << text << ": " << result.error;
    }
}

// One refused script and its message. Both pointers refer to string literals, so they stay valid
// for the whole run.
struct BrokenCase {
    const char* text;
    const char* error;  // the whole message
};

class InputScriptBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(InputScriptBroken, NamesTheProblem) {
    const auto result = InputScript::Parse(GetParam().text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, GetParam().error);
    // No events from before the error may survive: a script that is good up to its second event
    // still comes back empty.
    EXPECT_TRUE(result.script.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptBroken,
    testing::Values(
        // JSON syntax: line and column of the offending character.
        BrokenCase{"{\"events\": [\n  {\"frame\": 0,, \"key\": 1}\n]}",
                   "line 2, column 15: syntax error while parsing object key - unexpected ','; expected string literal"},
        BrokenCase{"{\"events\": [", "line 1, column 13: syntax error while parsing value - unexpected end of input; "
                                     "expected '[', '{', or a literal"},
        BrokenCase{"", "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
                       "'{', or a literal"},
        // Shape of the document.
        BrokenCase{"[]", "the script must be an object {\"events\": [...]}, not array"},
        BrokenCase{"{}", "\"events\" must be an array of events"},
        BrokenCase{R"({"events": {}})", "\"events\" must be an array of events"},
        BrokenCase{R"({"events": [], "evnets": []})",
                   "unexpected member \"evnets\" at the top; only \"events\" and \"replay\" are read"},
        BrokenCase{R"({"events": [], "replay": {"version": 1, "scene": "Course", "seed": 0}})",
                   "\"replay\" must be {\"version\": text, \"scene\": text, \"seed\": whole number}, not "
                   R"({"scene":"Course","seed":0,"version":1})"},
        BrokenCase{R"({"events": [], "replay": {"version": "1", "scene": "Course", "seed": -1}})",
                   "\"replay\" must be {\"version\": text, \"scene\": text, \"seed\": whole number}, not "
                   R"({"scene":"Course","seed":-1,"version":"1"})"},
        // Events, by index in the file.
        BrokenCase{R"({"events": [{"frame": 0, "key": 1, "down": true}, 3]})", "event 1: must be an object, not number 3"},
        BrokenCase{R"({"events": [{"key": 1, "down": true}]})", "event 0: missing \"frame\""},
        BrokenCase{R"({"events": [{"frame": -1, "key": 1, "down": true}]})",
                   "event 0: \"frame\" is -1, outside 0..2147483647"},
        BrokenCase{R"({"events": [{"frame": 2.5, "key": 1, "down": true}]})",
                   "event 0: \"frame\" must be a whole number, not number 2.5"},
        BrokenCase{R"({"events": [{"frame": "3", "key": 1, "down": true}]})",
                   "event 0: \"frame\" must be a whole number, not string \"3\""},
        BrokenCase{R"({"events": [{"frame": 9999999999, "key": 1, "down": true}]})",
                   "event 0: \"frame\" is 9999999999, outside 0..2147483647"},
        BrokenCase{R"({"events": [{"frame": 0, "mouse": 1}]})",
                   "event 0: unknown event kind; expected one of \"axis\", \"key\", \"button\", \"pointer\", \"touch\", \"wheel\", \"text\""},
        BrokenCase{R"({"events": [{"frame": 0, "key": 1, "axis": "Horizontal"}]})",
                   "event 0: has both \"axis\" and \"key\"; one kind per event"},
        BrokenCase{R"({"events": [{"frame": 0, "key": 512, "down": true}]})", "event 0: \"key\" is 512, outside 0..511"},
        BrokenCase{R"({"events": [{"frame": 0, "key": -1, "down": true}]})", "event 0: \"key\" is -1, outside 0..511"},
        BrokenCase{R"({"events": [{"frame": 0, "key": 1}]})", "event 0: missing \"down\""},
        BrokenCase{R"({"events": [{"frame": 0, "key": 1, "down": 1}]})",
                   "event 0: \"down\" must be true or false, not number 1"},
        BrokenCase{R"({"events": [{"frame": 0, "key": 1, "donw": true}]})", "event 0: unexpected member \"donw\""},
        BrokenCase{R"({"events": [{"frame": 0, "axis": "", "value": 1}]})",
                   "event 0: \"axis\" must be a non-empty name, not string \"\""},
        BrokenCase{R"({"events": [{"frame": 0, "axis": "Vertical"}]})", "event 0: missing \"value\""},
        BrokenCase{"{\"events\": [\n{\"frame\": 0, \"axis\": \"Vertical\", \"value\": 1e999}]}",
                   "line 2, column 43: number overflow parsing '1e999'"},
        BrokenCase{R"({"events": [{"frame": 0, "axis": "Vertical", "value": 1e39}]})",
                   "event 0: \"value\" is not a finite number"},
        BrokenCase{R"({"events": [{"frame": 0, "button": 3, "down": true}]})",
                   "event 0: \"button\" must be a non-empty name, not number 3"},
        BrokenCase{R"({"events": [{"frame": 0, "pointer": [1]}]})",
                   "event 0: \"pointer\" must be [x, y] in pixels, not [1]"},
        BrokenCase{R"({"events": [{"frame": 0, "pointer": [1, "2"]}]})",
                   "event 0: \"pointer\" y must be a number, not string \"2\""},
        BrokenCase{R"({"events": [{"frame": 0, "touch": 0, "position": [1, 2], "phase": "lifted"}]})",
                   "event 0: \"phase\" is \"lifted\"; expected began, moved, stationary, ended or cancelled"},
        BrokenCase{R"({"events": [{"frame": 0, "touch": 0, "phase": "began"}]})", "event 0: missing \"position\""},
        BrokenCase{R"({"events": [{"frame": 0, "touch": -2, "position": [1, 2], "phase": "began"}]})",
                   "event 0: \"touch\" is -2, outside 0..2147483647"}));

TEST(InputScriptLoad, PrefixesErrorsWithThePath) {
    const test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string good = (dir / "good.json").string();
    const std::string bad = (dir / "bad.json").string();
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // both files before LoadFile opens them.
    std::ofstream(good) << R"({"events": [{"frame": 3, "button": "Jump", "down": true}]})";
    std::ofstream(bad) << "{\n\"events\": [}\n";

    const auto ok = InputScript::LoadFile(good);
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.script.EventsAt(3).size(), 1u);
    EXPECT_EQ(ok.script.EventsAt(3)[0].name, "Jump");

    EXPECT_EQ(InputScript::LoadFile(bad).error.rfind(bad + ": line 2, column 12: ", 0), 0u)
        << InputScript::LoadFile(bad).error;
    // The text in brackets is the system's own message for a missing file, so this line depends on
    // the platform's wording.
    EXPECT_EQ(InputScript::LoadFile((dir / "missing.json").string()).error,
              (dir / "missing.json").string() + ": cannot read (No such file or directory)");
    EXPECT_EQ(InputScript::LoadFile(dir.string()).error, dir.string() + ": is a folder, not a file");
}

TEST(InputScriptHostile, RefusesWithOneShortLine) {
    // The opening object is level 1 and takes 10 characters up to the colon. The brackets start at
    // column 11 as level 2, so the one at column 18 is level 9, the first beyond the limit.
    const std::string deep = "{\"events\":" + std::string(50000, '[');
    EXPECT_EQ(InputScript::Parse(deep).error, "line 1, column 18: nested deeper than 8 levels");
    // Closing the brackets changes nothing: the limit strikes at the opening bracket, before the
    // rest of the text matters.
    EXPECT_EQ(InputScript::Parse(deep + std::string(50000, ']') + "}").error,
              "line 1, column 18: nested deeper than 8 levels");

    // A wrong-typed member 3 MB long is named by a short excerpt, not echoed whole.
    const std::string longName(3 << 20, 'k');
    const auto wrongType = InputScript::Parse(R"({"events": [{"frame": 0, "key": ")" + longName + R"(", "down": true}]})");
    // The excerpt is the first 48 characters followed by the full length: 3 << 20 = 3145728 bytes.
    EXPECT_EQ(wrongType.error, "event 0: \"key\" must be a whole number, not string \"" + longName.substr(0, 48) +
                                   "\"... (3145728 bytes)");
    const auto longMember = InputScript::Parse(R"({"events": [{"frame": 0, "key": 1, "down": true, ")" + longName + R"(": 0}]})");
    // Here only the length is pinned: a 3 MB member name must not make the message long.
    EXPECT_LT(longMember.error.size(), 120u);
    const auto control = InputScript::Parse("{\"events\": [{\"frame\": 0, \"phase\": \"be\\u001bgan\", "
                                            "\"touch\": 0, \"position\": [1, 2]}]}");
    // The JSON escape decodes to a control character, and the message has to show it escaped
    // again, so that printing the error cannot send a raw escape to a terminal or log.
    EXPECT_EQ(control.error, "event 0: \"phase\" is \"be\\u001bgan\"; expected began, moved, stationary, ended or "
                             "cancelled");
}

TEST(InputScriptHostile, RefusesAHugeFileBeforeReadingIt) {
    const test::TempFolder folder;
    const std::string huge = folder / "huge.json";
    // The stream is closed at the end of this statement, before the file is stretched below.
    std::ofstream(huge) << "{\"events\": [";
    std::filesystem::resize_file(huge, 50 << 20);  // sparse: nothing is written or read
    // 50 << 20 is 52428800 bytes, against a limit of 4 MiB (4 << 20 = 4194304). The message speaks
    // of size, not syntax, so the size check has to come before parsing.
    EXPECT_EQ(InputScript::LoadFile(huge).error, huge + ": is 52428800 bytes, more than the 4194304 this file may have");
}

}  // namespace
}  // namespace vl
