/*
 * Feeds display refresh intervals to FramePacer and checks how many fixed 60 Hz game frames come
 * due, then does the same for the pictures PresentLimiter lets through. Play joins the two with a
 * real engine: for each refresh it feeds the scripted input, runs the due frames and then asks the
 * limiter about a picture. The resulting traces must match exactly across refresh rates and caps.
 * Input is static state shared between runs, so Play resets it at both ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/shell/FramePacer.h"

namespace vl {
namespace {

TEST(FramePacing, HoldsTheTargetRateAtAnyDisplayRate) {
    for (int hz : {30, 60, 75, 120, 144, 240}) {
        FramePacer pacer(60);
        int frames = 0;
        // Ten seconds of refreshes should add up to 600 frames: at 30 Hz that is 300 refreshes of
        // two frames, at 240 Hz 2400 refreshes of which one in four runs a frame. The tolerance of
        // one allows for a remainder at the end.
        for (int i = 0; i < hz * 10; ++i) frames += pacer.Advance(1.0 / hz);
        EXPECT_NEAR(frames, 600, 1) << hz << " Hz";
    }
}

TEST(FramePacing, JitteredOrSlightlyOffRefreshesRunExactlyOneFrameEach) {
    FramePacer jittered(60);
    // Alternates 15 ms with 18.33 ms, which together make exactly two frames. Simply adding up
    // time would give 0 on the first short refresh and 2 on a later one.
    for (int i = 0; i < 600; ++i) ASSERT_EQ(jittered.Advance(i % 2 == 0 ? 0.0150 : 0.05 / 3.0 * 2.0 - 0.0150), 1) << i;
    FramePacer ntsc(60);
    // Each refresh is about 0.017 ms longer than a frame; over 3600 of them that grows to 60 ms,
    // more than three frames, and still no refresh may run a second one.
    for (int i = 0; i < 60 * 60; ++i) ASSERT_EQ(ntsc.Advance(1.0 / 59.94), 1) << i;
}

TEST(FramePacing, AStallCatchesUpABoundedNumberOfFrames) {
    FramePacer pacer(60);
    // Two seconds are worth 120 frames, far above the bound.
    EXPECT_EQ(pacer.Advance(2.0), FramePacer::kMaxCatchUp);
    EXPECT_EQ(pacer.Advance(1.0 / 60.0), 1);  // the rest of the stall is dropped, not replayed
    EXPECT_EQ(pacer.Advance(0.0), 0);
    EXPECT_EQ(pacer.Advance(-1.0), 0);
}

// Moves by a fixed step per frame while the stick is held and counts jump presses: rules that
// count frames, as the game's do.
class Walker : public Component {
    VL_COMPONENT(Walker)
public:
    float x = 0.0f;
    int jumps = 0;
    void OnFrame() override {
        // The step is not scaled by time, so one frame more or fewer under input changes x.
        x += Input::AxisRaw("Horizontal") * 0.1f;
        // The key code has to match the one Play feeds.
        if (Input::KeyDown(32)) ++jumps;
    }
};

struct TraceLine {
    int frame;
    float x;
    int jumps;
    // Compares x exactly, without a tolerance: the traces must be identical, not merely close.
    bool operator==(const TraceLine&) const = default;
};

// A player's input at real times, replayed against a display refreshing at `hz`, drawing at most
// `cap` pictures a second (0: unlimited); `presents` counts the pictures drawn.
std::vector<TraceLine> Play(int hz, int cap = 0, int* presents = nullptr) {
    Input::Reset();
    Engine engine;
    Input::Install(engine);
    Walker& walker = engine.scene().CreateEntity("Player").Add<Walker>();
    struct Event {
        double time;
        int kind;  // 0 stick, 1 jump key
        float value;
    };
    // Must stay sorted by time, because the feeding loop stops at the first event that is not yet
    // due. The stick is held at 1 for half a second and at -0.5 for another half, so x ends well
    // away from zero.
    const std::vector<Event> script{{0.21, 0, 1.0f}, {0.41, 1, 1.0f}, {0.46, 1, 0.0f}, {0.71, 0, -0.5f},
                                    {0.95, 1, 1.0f}, {1.03, 1, 0.0f}, {1.21, 0, 0.0f}};
    FramePacer pacer(60);
    PresentLimiter limiter;
    limiter.SetCap(cap);
    std::vector<TraceLine> trace;
    size_t next = 0;
    // Covers 1.5 seconds: 90 refreshes at 60 Hz, 216 at 144 Hz.
    for (int present = 1; present <= hz * 3 / 2; ++present) {
        // Derived from the count rather than summed, so rounding does not build up.
        const double now = static_cast<double>(present) / hz;
        // Input goes in before the frames of the same refresh. The event at 0.21 s arrives at
        // 0.2167 s on 60 Hz and at 0.2153 s on 144 Hz, in both cases after frame time 0.2 s and no
        // later than 0.2167 s.
        for (; next < script.size() && script[next].time <= now; ++next) {
            const Event& e = script[next];
            if (e.kind == 0) Input::FeedAxis("Horizontal", e.value, InputFeed::Scripted);
            else Input::FeedKey(32, e.value > 0.0f, InputFeed::Scripted);
        }
        const int due = pacer.Advance(1.0 / hz);
        for (int n = due; n > 0; --n) {
            engine.Frame(pacer.FrameTime());
            trace.push_back({static_cast<int>(trace.size()), walker.x, walker.jumps});
        }
        // The limiter call stands first in the condition so that its clock advances even when the
        // caller passes no counter.
        if (limiter.Advance(1.0 / hz, due > 0) && presents != nullptr) ++*presents;
    }
    Input::Reset();
    return trace;
}

TEST(FramePacing, SameInputGivesTheSameTraceAt60And144Hz) {
    const std::vector<TraceLine> at60 = Play(60);
    const std::vector<TraceLine> at144 = Play(144);
    ASSERT_EQ(at60.size(), 90u);
    // Together with the next check this shows that the input really arrived; two traces without
    // input would match as well.
    EXPECT_EQ(at60.back().jumps, 2);
    EXPECT_NE(at60.back().x, 0.0f);
    ASSERT_EQ(at144.size(), at60.size());
    for (size_t i = 0; i < at60.size(); ++i) ASSERT_EQ(at144[i], at60[i]) << "frame " << i;
}

TEST(FramePacing, EveryFrameCapGivesTheSameTraceAndDrawsAtMostTheCap) {
    const std::vector<TraceLine> reference = Play(60);
    struct Case {
        int cap;
        int hz;
        int presents;  // pictures in the 1.5 s run
    };
    // The lower of the cap and the 60 frames a second decides: 1.5 s at a cap of 30 gives 45
    // pictures, while caps of 60, 120 and 0 give 90, even on a 144 Hz display.
    const Case cases[] = {{30, 60, 45}, {60, 60, 90}, {120, 60, 90}, {0, 60, 90},
                          {30, 144, 45}, {60, 144, 90}, {120, 144, 90}, {0, 144, 90}};
    for (const Case& c : cases) {
        int presents = 0;
        const std::vector<TraceLine> trace = Play(c.hz, c.cap, &presents);
        ASSERT_EQ(trace.size(), reference.size()) << c.cap << " fps cap at " << c.hz << " Hz";
        for (size_t i = 0; i < trace.size(); ++i) ASSERT_EQ(trace[i], reference[i]) << c.cap << " fps, frame " << i;
        EXPECT_NEAR(presents, c.presents, 1) << c.cap << " fps cap at " << c.hz << " Hz";
    }
}

TEST(FramePacing, ACappedPictureWaitsForAFrameAndAStallDoesNotBurst) {
    PresentLimiter limiter;
    limiter.SetCap(30);
    EXPECT_FALSE(limiter.Advance(0.1, false));  // nothing new to draw
    // No time passes here, yet the picture is due: the 0.1 s from the refused call still counts.
    EXPECT_TRUE(limiter.Advance(0.0, true));
    // One 60th of a second is half the interval of a 30 fps cap; the next call completes it.
    EXPECT_FALSE(limiter.Advance(1.0 / 60.0, true));
    EXPECT_TRUE(limiter.Advance(1.0 / 60.0, true));
    EXPECT_TRUE(limiter.Advance(5.0, true));
    EXPECT_FALSE(limiter.Advance(1.0 / 60.0, true));  // the stall owes no burst of pictures
    EXPECT_TRUE(limiter.Advance(1.0 / 60.0, true));
}

}  // namespace
}  // namespace vl
