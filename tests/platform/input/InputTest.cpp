/*
 * Feeds input from scripts, on-screen controls and direct calls, and checks what Input reports
 * after an update. Events gather between updates; Input::Update folds them into held states,
 * one-frame edges, smoothed axes, touches and text, and the queries read that result. A
 * ScriptedInputSource delivers its events by frame, counted from 0 at the first update, and has to
 * stay in scope while the frames run. Input is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

namespace vl {
namespace {

// At 3 units per second this moves a key-driven axis by 0.15 per frame.
constexpr float kDt = 0.05f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a script that
// fails to parse is reported and comes back empty.
InputScript Script(const char* json) {
    auto result = InputScript::Parse(json);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.script;
}

// Held / pressed / released of one key over a scripted run, as "HDU" letters per frame.
std::string KeyTrace(int code, int frames) {
    // A frame gives three marks and a space: "HD. " is the frame of the press, "H.. " a frame of
    // holding and "..U " the release.
    std::string out;
    for (int f = 0; f < frames; ++f) {
        Input::Update(kDt);
        out += Input::Key(code) ? 'H' : '.';
        out += Input::KeyDown(code) ? 'D' : '.';
        out += Input::KeyUp(code) ? 'U' : '.';
        out += ' ';
    }
    return out;
}

TEST_F(InputTest, ScriptedKeyEdgesAreExactPerFrame) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 1, "key": 32, "down": true},
        {"frame": 3, "key": 32, "down": false},
        {"frame": 5, "key": 32, "down": true},
        {"frame": 5, "key": 32, "down": false}
    ]})"));
    // A tap within one frame holds for that frame and releases on the next.
    EXPECT_EQ(KeyTrace(32, 8), "... HD. H.. ..U ... HD. ..U ... ");
}

TEST_F(InputTest, KeyAxisMovesAtSensitivityFallsBackAtGravityAndSnaps) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 0, "key": 100, "down": true},
        {"frame": 10, "key": 100, "down": false},
        {"frame": 20, "key": 100, "down": true},
        {"frame": 22, "key": 100, "down": false},
        {"frame": 22, "key": 97, "down": true}
    ]})"));
    std::vector<float> smoothed, raw;
    for (int f = 0; f < 24; ++f) {
        Input::Update(kDt);
        smoothed.push_back(Input::Axis("Horizontal"));
        raw.push_back(Input::AxisRaw("Horizontal"));
    }
    // Four steps of 0.15 give 0.6 at index 3, and the seventh would pass 1, so the value is held
    // there. After the release at frame 10 it falls by 0.15 per frame and stops at 0 instead of
    // running below it.
    EXPECT_NEAR(smoothed[0], 0.15f, 1e-5f);  // 3 units/s over 0.05 s
    EXPECT_NEAR(smoothed[3], 0.6f, 1e-5f);
    EXPECT_EQ(smoothed[9], 1.0f);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_NEAR(smoothed[10], 0.85f, 1e-5f);  // released: gravity 3 units/s
    EXPECT_EQ(raw[10], 0.0f);
    EXPECT_EQ(smoothed[17], 0.0f);
    // Opposite key while the value is positive: snaps through 0 first.
    EXPECT_NEAR(smoothed[21], 0.3f, 1e-5f);
    // Index 21 holds 0.3. The opposite key first sets the value to 0 and then steps to -0.15;
    // without the snap it would read 0.15.
    EXPECT_NEAR(smoothed[22], -0.15f, 1e-5f);
    EXPECT_EQ(raw[22], -1.0f);
}

TEST_F(InputTest, AnalogAxisValuesPassThroughWithDeadZone) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 0, "axis": "Vertical", "value": 0.4},
        {"frame": 1, "axis": "Vertical", "value": 0.0005},
        {"frame": 2, "axis": "Vertical", "value": -2.0}
    ]})"));
    // 0.0005 lies within the dead zone and reads 0, and -2 is limited to -1. Analog values skip
    // the smoothing, so Axis and AxisRaw agree.
    const float expected[] = {0.4f, 0.0f, -1.0f};
    for (float e : expected) {
        Input::Update(kDt);
        EXPECT_FLOAT_EQ(Input::Axis("Vertical"), e);
        EXPECT_FLOAT_EQ(Input::AxisRaw("Vertical"), e);
    }
}

TEST_F(InputTest, OnScreenControlsFeedAxesKeysAndButtons) {
    Input::SetVirtualAxis("Horizontal1", -0.6f);
    Input::SetVirtualKey(KeyCode::kG, true);
    Input::Update(kDt);
    EXPECT_FLOAT_EQ(Input::Axis("Horizontal1"), -0.6f);
    EXPECT_TRUE(Input::KeyDown(103));
    // Widgets that re-send their level every frame make no new edge.
    Input::SetVirtualKey(KeyCode::kG, true);
    Input::Update(kDt);
    EXPECT_TRUE(Input::Key(103));
    EXPECT_FALSE(Input::KeyDown(103));
    // Another source holding the same key keeps it held when the widget lets go.
    Input::FeedKey(KeyCode::kG, true, InputFeed::Device);
    Input::SetVirtualKey(KeyCode::kG, false);
    Input::Update(kDt);
    EXPECT_TRUE(Input::Key(103));
    EXPECT_FALSE(Input::KeyUp(103));
    // The device was the last holder, so its release, unlike the widget's, makes the key-up edge.
    Input::FeedKey(KeyCode::kG, false, InputFeed::Device);
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyUp(103));

    Input::SetVirtualButton("Fire1", true);
    Input::Update(kDt);
    EXPECT_TRUE(Input::ButtonDown("Fire1"));
    Input::SetVirtualButton("Fire1", false);
    Input::Update(kDt);
    EXPECT_TRUE(Input::ButtonUp("Fire1"));
}

TEST_F(InputTest, Fire1FollowsItsKeysIncludingATap) {
    // Press and release arrive before the same update. The press shows in the first frame and the
    // release is kept for the second, so a quick tap is not lost.
    Input::FeedKey(KeyCode::kMouse0, true);
    Input::FeedKey(KeyCode::kMouse0, false);
    Input::Update(kDt);
    EXPECT_TRUE(Input::ButtonDown("Fire1"));
    EXPECT_TRUE(Input::Pointer().pressed);
    Input::Update(kDt);
    EXPECT_TRUE(Input::ButtonUp("Fire1"));
    EXPECT_TRUE(Input::MouseButtonUp(0));
    Input::Update(kDt);
    EXPECT_FALSE(Input::Button("Fire1"));
}

TEST_F(InputTest, MouseDeltaDrivesLookAxesForOneFrame) {
    Input::FeedMouseDelta({10.0f, -4.0f});
    Input::FeedMouseDelta({5.0f, 0.0f});
    Input::FeedPointer({100.0f, 50.0f});
    Input::Update(kDt);
    // Deltas fed between two updates add up: 10 + 5 = 15 on x, which the look axis scales by 0.1
    // to 1.5, and -4 on y gives -0.4.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Mouse Y"), -0.4f);
    EXPECT_EQ(Input::Pointer().position, Vector2(100.0f, 50.0f));
    Input::Update(kDt);
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::Pointer().delta, Vector2::zero());
}

TEST_F(InputTest, WheelNotchesAddUpForOneFrameFromTheScriptAndTheDevice) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 0, "wheel": -2},
        {"frame": 2, "wheel": 1e30}
    ]})"));
    Input::FeedWheel(0.5f);
    Input::FeedWheel(std::numeric_limits<float>::quiet_NaN());  // ignored, not poisoning the sum
    Input::Update(kDt);
    // The device's 0.5 and the script's -2 add up to -1.5.
    EXPECT_FLOAT_EQ(Input::Wheel(), -1.5f);
    Input::Update(kDt);
    EXPECT_EQ(Input::Wheel(), 0.0f);
    Input::Update(kDt);
    EXPECT_FLOAT_EQ(Input::Wheel(), 100.0f);  // a runaway value is bounded
    // A wheel event needs a number and takes no "down" member.
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 0, "wheel": "up"}]})").ok());
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 0, "wheel": 1, "down": true}]})").ok());
}

TEST_F(InputTest, TypedTextFromTheScriptAndTheKeyboardLastsOneFrame) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 0, "text": "My "},
        {"frame": 1, "text": "lével"}
    ]})"));
    Input::FeedText("first ");  // the keyboard, before the script's frame-0 events
    Input::Update(kDt);
    EXPECT_EQ(Input::TypedText(), "first My ");
    Input::Update(kDt);
    EXPECT_EQ(Input::TypedText(), "lével");
    Input::Update(kDt);
    EXPECT_EQ(Input::TypedText(), "");
    // A flood between two frames is bounded, and never cut inside a character.
    for (int i = 0; i < 5000; ++i) Input::FeedText("\xc3\xa9");
    Input::Update(kDt);
    // 5000 two-byte characters make 10000 bytes, well over the bound. An even size shows that the
    // cut fell between characters, not inside one.
    EXPECT_LE(Input::TypedText().size(), 4096u);
    EXPECT_EQ(Input::TypedText().size() % 2, 0u);
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 0, "text": 3}]})").ok());
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 0, "text": "a", "down": true}]})").ok());
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    ScriptedInputSource source(Script(R"({"events": [
        {"frame": 0, "touch": 1, "position": [10, 10], "phase": "began"},
        {"frame": 1, "touch": 1, "position": [14, 13], "phase": "moved"},
        {"frame": 3, "touch": 1, "position": [14, 13], "phase": "ended"},
        {"frame": 3, "touch": 2, "position": [50, 50], "phase": "began"},
        {"frame": 3, "touch": 2, "position": [50, 50], "phase": "ended"}
    ]})"));
    std::vector<std::string> frames;
    for (int f = 0; f < 6; ++f) {
        Input::Update(kDt);
        std::string s;
        for (const Touch& t : Input::Touches()) {
            // Indexed by the phase's numeric value, so the letters must follow the enum's order:
            // began, moved, stationary, ended, cancelled.
            const char* phase[] = {"B", "M", "S", "E", "C"};
            s += std::to_string(t.fingerId) + phase[static_cast<int>(t.phase)] +
                 std::to_string(static_cast<int>(t.deltaPosition.x)) + " ";
        }
        frames.push_back(s);
    }
    // A finger that lifts within its first frame still shows Began, then Ended.
    const std::vector<std::string> expected = {"1B0 ", "1M4 ", "1S0 ", "1E0 2B0 ", "2E0 ", ""};
    // "1M4" is finger 1 moved by 14 - 10 = 4 on x. Frame 2 has no event, so the finger is reported
    // as stationary. Finger 2 begins and ends in frame 3, and its end is held back to frame 4.
    EXPECT_EQ(frames, expected);
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    LogCapture log;
    // The misspelt name is deliberate. It is read three times and must be logged once, or a typo
    // in a frame tick would flood the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::Axis("Horizonal"), 0.0f);
    EXPECT_EQ(log.Count("Input: axis 'Horizonal' is not defined"), 1);
}

TEST_F(InputTest, CursorLockHidesTheCursor) {
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::CursorLocked());
    EXPECT_FALSE(Input::CursorVisible());
    Input::SetCursorLocked(false);
    EXPECT_TRUE(Input::CursorVisible());
}

// Reads the key state from inside a frame tick, as game code does.
class JumpReader : public Component {
    VL_COMPONENT(JumpReader)
public:
    std::vector<bool> downs;
    void OnFrame() override { downs.push_back(Input::KeyDown(KeyCode::kSpace)); }
};

TEST_F(InputTest, EngineInputPhaseFoldsBeforeFrameTicks) {
    Engine engine;
    // Hooks the input update into the engine's frame, so Input::Update is not called by hand here.
    Input::Install(engine);
    auto& reader = engine.scene().CreateEntity("Reader").Add<JumpReader>();
    ScriptedInputSource source(Script(R"({"events": [{"frame": 1, "key": 32, "down": true}]})"));
    engine.RunFrames(3, 1.0f / 60.0f);
    // The press scripted for frame 1 is seen by that frame's own tick. If input were folded after
    // the ticks, it would appear one frame late, as false, false, true.
    EXPECT_EQ(reader.downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace vl
