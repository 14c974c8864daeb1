/*
 * Covers clips that know their length at once but get their samples from a function run later. A
 * call counter shared between test and clip shows whether and how often that function ran. It runs
 * when the samples are read or when the process-wide pending queue is stepped, and since that
 * queue outlasts a single test, the tests that depend on its contents drain it first. Playback on
 * the silent device and clips built from synthesizer recipes are checked the same way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vl {
namespace {

constexpr int kRate = 8000;

// Returns as many samples as `frames` says, whatever length the clip was promised, so a test can
// make the two disagree.
struct Maker {
    int calls = 0;
    std::size_t frames = 0;
    std::vector<float> operator()() {
        ++calls;
        return std::vector<float>(frames, 0.5f);
    }
};

// The lambda captures the shared pointer and calls through it. Passing the Maker itself would copy
// it into the function, and the test's own counter would stay at zero.
std::shared_ptr<AudioClip> Lazy(const std::shared_ptr<Maker>& maker, int frames, int channels = 1) {
    return AudioClip::CreateLazy("lazy", channels, kRate, frames, [maker] { return (*maker)(); });
}

// Runs until nothing is pending, so a clip left alive by an earlier test cannot take the turn of
// one under test.
void DrainPending() {
    while (AudioClip::MakeNextPending()) {
    }
}

TEST(LazyClip, KnowsItsLengthAndIsMadeOnceWhenItsSamplesAreRead) {
    DrainPending();
    auto maker = std::make_shared<Maker>();
    maker->frames = 800;
    const auto clip = Lazy(maker, 800);
    EXPECT_FALSE(clip->isMade());
    EXPECT_EQ(clip->frames(), 800);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(maker->calls, 0);
    EXPECT_EQ(clip->samples().size(), 800u);
    EXPECT_EQ(clip->samples()[799], 0.5f);
    EXPECT_TRUE(clip->isMade());
    // The samples were read twice above, yet the maker ran once: the first result is kept.
    EXPECT_EQ(maker->calls, 1);
    EXPECT_FALSE(AudioClip::MakeNextPending()) << "a clip made on use is no longer pending";
}

TEST(LazyClip, WhatIsMadeIsCutOrPaddedToTheGivenLengthWithOneLineWhenFarOff) {
    struct Case {
        std::size_t made;
        int frames;
        bool warned;
    };
    // One frame too many or too few is adjusted silently, while double the length or nothing at
    // all is also logged. 801 loses its last sample; 799 gains one zero.
    for (const Case& c : {Case{801, 800, false}, Case{799, 800, false}, Case{1600, 800, true}, Case{0, 800, true}}) {
        LogCapture log;
        auto maker = std::make_shared<Maker>();
        maker->frames = c.made;
        const auto clip = Lazy(maker, c.frames);
        ASSERT_EQ(clip->samples().size(), static_cast<std::size_t>(c.frames)) << c.made;
        // With 800 or more made, the last sample kept is a real 0.5; with fewer, the end is
        // padding.
        EXPECT_EQ(clip->samples().back(), c.made >= 800 ? 0.5f : 0.0f) << c.made;
        EXPECT_EQ(log.ContainsSubstring("AUDIO: clip lazy was made"), c.warned) << c.made;
    }
}

TEST(LazyClip, PendingClipsAreMadeOldestFirstSkippingTheMadeAndTheGone) {
    DrainPending();
    auto a = std::make_shared<Maker>();
    auto b = std::make_shared<Maker>();
    auto c = std::make_shared<Maker>();
    auto first = Lazy(a, 10);
    auto second = Lazy(b, 10);
    auto third = Lazy(c, 10);
    second.reset();                   // gone before its turn
    (void)first->samples();           // made on use
    // The first clip is made and the second is gone, so a single step has to reach the third.
    EXPECT_TRUE(AudioClip::MakeNextPending());
    EXPECT_EQ(c->calls, 1);
    EXPECT_TRUE(third->isMade());
    EXPECT_FALSE(AudioClip::MakeNextPending());
    // The first maker ran once through the read and the second never did.
    EXPECT_EQ(a->calls + b->calls, 1);
}

TEST(LazyClip, ABadFormatGivesAnEmptyClipThatIsNeverMade) {
    LogCapture log;
    auto maker = std::make_shared<Maker>();
    const auto clip = Lazy(maker, 100, 3);
    EXPECT_EQ(clip->frames(), 0);
    // A refused clip counts as made because there is nothing left to run, and its samples read as
    // empty.
    EXPECT_TRUE(clip->isMade());
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_EQ(maker->calls, 0);
    EXPECT_TRUE(log.ContainsSubstring("needs 1 or 2 channels"));
}

// The silent device plays by the clock alone, so a headless run never synthesizes what it plays.
TEST(LazyClip, PlayingOnTheSilentDeviceKeepsTheClockWithoutMakingIt) {
    // The device and its preference are static, so any open device is closed before the silent one
    // is asked for.
    AudioDevice::Close();
    AudioDevice::PreferNull(true);
    {
        Engine engine;
        auto maker = std::make_shared<Maker>();
        maker->frames = 2000;
        AudioSource& source = engine.scene().CreateEntity("speaker").Add<AudioSource>();
        source.SetClip(Lazy(maker, 2000));  // 0.25 s
        source.Play();
        // One frame reaches 0.125 s of the 0.25 s clip, so it is still playing; two more bring the
        // clock to 0.375 s, past the end.
        engine.RunFrames(1, 0.125f);
        EXPECT_TRUE(source.isPlaying());
        engine.RunFrames(2, 0.125f);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(maker->calls, 0);
        engine.scene().DestroyAll();
    }
    // Undoes the static settings so that later tests in this process do not inherit the silent
    // device.
    AudioDevice::Close();
    AudioDevice::PreferNull(false);
}

TEST(LazyClip, SynthesizedClipsTakeTheLengthTheirRecipeMakes) {
    LogCapture log;
    const auto clip = AudioSynth::LazyClip("sweep", 0.3f, kRate, [] {
        // An amplitude of 2 would leave the valid range, so the bound below holds only if the lazy
        // path clips too. The recipe's 0.3 s at 8000 Hz matches the promised 2400 frames, which is
        // why the log stays empty.
        return AudioSynth::Sweep(Waveform::Saw, 300.0f, 1200.0f, 0.3f, 2.0f, false, kRate);
    });
    EXPECT_EQ(clip->frames(), 2400);
    EXPECT_FALSE(clip->isMade());
    ASSERT_EQ(clip->samples().size(), 2400u);
    for (float s : clip->samples()) ASSERT_LE(std::abs(s), 1.0f) << "clipped to [-1, 1] as ToClip does";
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace vl
