/*
 * Checks synthesized sound by measuring it rather than by comparing stored samples: sign changes
 * stand in for frequency and the largest absolute sample for loudness, both over a half-open range
 * of indexes. Buffers are generated at one low rate, which keeps the sample counts small enough to
 * work out by hand. They are then shaped, mixed and turned into clips, and each step is checked
 * against a length in seconds times that rate. The last tests cover clips built from bad formats
 * and the volume of parented mixer groups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/MixerGroup.h"

namespace vl {
namespace {

constexpr int kRate = 8000;

// Counts neighbours of opposite sign, starting at from + 1 so that s[i - 1] stays inside the
// range. Zero counts as positive, so touching zero from above adds nothing. A plain wave crosses
// twice a cycle.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    return n;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(AudioSynthTest, TonesHaveTheirLengthFrequencyAndAmplitude) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        const SynthBuffer b = AudioSynth::Tone(wave, 100.0f, 0.5f, 0.25f, kRate);
        ASSERT_EQ(b.samples.size(), 4000u);
        EXPECT_FLOAT_EQ(b.length(), 0.5f);
        // 100 Hz for 0.5 s is 50 cycles, so about 100 crossings; the slack of 2 allows for how a
        // waveform starts and ends.
        EXPECT_NEAR(Crossings(b.samples, 0, b.samples.size()), 100, 2) << static_cast<int>(wave);
        EXPECT_NEAR(Peak(b.samples, 0, b.samples.size()), 0.25f, 0.01f);
    }
}

TEST(AudioSynthTest, SweepsGlideBetweenTheirFrequencies) {
    const SynthBuffer up = AudioSynth::Sweep(Waveform::Sine, 50.0f, 800.0f, 1.0f, 1.0f, false, kRate);
    const size_t n = up.samples.size();
    // The buffer holds 8000 samples, so each window is 800 samples or 0.1 s. Crossings are twice
    // the cycles: 2 * 5.8 gives about 12, and 2 * 69.9 about 140.
    const int early = Crossings(up.samples, 0, n / 10);
    const int late = Crossings(up.samples, n - n / 10, n);
    // Exponential glide: 5.8 cycles in the first tenth of a second, 69.9 in the last.
    EXPECT_NEAR(early, 12, 2);
    EXPECT_NEAR(late, 140, 3);
}

TEST(AudioSynthTest, NoiseIsRepeatableBoundedAndCentred) {
    const SynthBuffer a = AudioSynth::Noise(0.5f, 1.0f, 7, kRate);
    EXPECT_EQ(a.samples, AudioSynth::Noise(0.5f, 1.0f, 7, kRate).samples);
    EXPECT_NE(a.samples, AudioSynth::Noise(0.5f, 1.0f, 8, kRate).samples);
    double sum = 0.0;
    for (float s : a.samples) {
        ASSERT_LE(std::fabs(s), 1.0f);
        sum += s;
    }
    EXPECT_NEAR(sum / static_cast<double>(a.samples.size()), 0.0, 0.05);
}

TEST(AudioSynthTest, EnvelopeRisesHoldsAndReleasesToSilence) {
    SynthBuffer b = AudioSynth::Tone(Waveform::Square, 400.0f, 1.0f, 1.0f, kRate);
    // A square wave at full amplitude has the same absolute value throughout, so what Peak reads
    // is the envelope itself. With these values the attack ends at 0.1 s, the decay at 0.2 s, and
    // the release starts at 1.0 - 0.3 = 0.7 s.
    AudioSynth::ApplyEnvelope(b, Adsr{0.1f, 0.1f, 0.5f, 0.3f});
    const auto at = [&](float t) { return static_cast<size_t>(t * kRate); };
    EXPECT_LT(std::fabs(b.samples[0]), 0.01f);
    EXPECT_NEAR(Peak(b.samples, at(0.09f), at(0.11f)), 1.0f, 0.05f);
    // The window lies wholly between the end of the decay and the start of the release, so only
    // the sustain level shows.
    EXPECT_NEAR(Peak(b.samples, at(0.3f), at(0.6f)), 0.5f, 0.01f);
    EXPECT_LT(Peak(b.samples, at(0.99f), b.samples.size()), 0.02f);

    // A release longer than the sound starts from where the attack got to, with no jump.
    SynthBuffer s = AudioSynth::Tone(Waveform::Square, 400.0f, 0.05f, 1.0f, kRate);
    AudioSynth::ApplyEnvelope(s, Adsr{0.01f, 0.1f, 0.5f, 1.0f});
    // Absolute values hide the square wave's own sign flips. The 0.01 s attack spans 80 samples,
    // so a straight climb moves about 0.0125 a sample, well under the limit.
    for (size_t i = 1; i < s.samples.size(); ++i)
        ASSERT_LT(std::fabs(std::fabs(s.samples[i]) - std::fabs(s.samples[i - 1])), 0.05f) << i;
}

TEST(AudioSynthTest, MixingSumsAndGrowsAndClipsMakeValidSamples) {
    const SynthBuffer a = AudioSynth::Tone(Waveform::Square, 100.0f, 0.25f, 0.75f, kRate);
    SynthBuffer m = a;
    // The offset of 0.125 s is 1000 samples, so the 2000 added samples end at 3000 and the target
    // has to grow.
    AudioSynth::MixInto(m, a, 1.0f, 0.125f);
    EXPECT_EQ(m.samples.size(), 3000u);
    EXPECT_NEAR(Peak(m.samples, 1000, 2000), 1.5f, 1e-5f);
    EXPECT_EQ(AudioSynth::Concat(a, a).samples.size(), 4000u);

    const auto clip = AudioSynth::ToClip("boom", m);
    EXPECT_EQ(clip->name(), "boom");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_FLOAT_EQ(clip->length(), 0.375f);
    EXPECT_LE(Peak(clip->samples(), 0, clip->samples().size()), 1.0f);

    SynthBuffer quiet = AudioSynth::Silence(0.1f, kRate);
    AudioSynth::Normalize(quiet);
    EXPECT_EQ(Peak(quiet.samples, 0, quiet.samples.size()), 0.0f);
}

TEST(AudioClipTest, BadFormatGivesAnEmptyClip) {
    EXPECT_EQ(AudioClip::Create("x", std::vector<float>(10, 0.1f), 3, 8000)->frames(), 0);
    EXPECT_EQ(AudioClip::Create("x", std::vector<float>(10, 0.1f), 1, 0)->length(), 0.0f);
    // Eleven samples in two channels make five whole frames; the odd sample is not counted.
    EXPECT_EQ(AudioClip::Create("x", std::vector<float>(11, 0.1f), 2, 8000)->frames(), 5);
}

TEST(MixerGroupTest, VolumesMultiplyUpTheChainAndACycleEnds) {
    auto a = MixerGroup::Create("a");
    auto b = MixerGroup::Create("b", a);
    a->volume = 0.5f;
    b->volume = 0.5f;
    EXPECT_FLOAT_EQ(b->EffectiveVolume(), 0.25f);
    a->volume = -1.0f;
    // The plain product would be -0.5, but the effective volume does not go below zero.
    EXPECT_EQ(b->EffectiveVolume(), 0.0f);
    a->volume = 1.0f;
    a->parent = b;  // a mistake in content must not hang the mixer
    // The walk goes b, a, b, a until the depth limit stops it. Half of the steps meet b at 0.5 and
    // half meet a at 1.0, hence the halved exponent.
    EXPECT_FLOAT_EQ(b->EffectiveVolume(), std::pow(0.5f, MixerGroup::kMaxDepth / 2));
    // Opens the ring again before the handles go, since groups that own each other in a loop would
    // never be freed.
    a->parent.reset();
}

}  // namespace
}  // namespace vl
