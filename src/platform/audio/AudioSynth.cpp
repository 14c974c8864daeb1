/*
 * Builds sounds as mono float buffers and turns them into clips. Generators fill a new buffer
 * sample by sample, shapers such as the envelope and low-pass then change it in place, and mixing
 * or joining combines buffers. Samples may leave the range of -1 to 1 on the way, since clipping
 * waits until a clip is made. Durations become frame counts through FramesFor, so lengths computed
 * ahead for lazy clips match the buffers generated from the same seconds and rate.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t FramesFor(float seconds, int rate) {
    // Written as !(seconds > 0) so that NaN also yields 0 frames. The result below is rounded to
    // the nearest frame: 0.5 s at 44100 Hz gives 22050.
    if (!(seconds > 0.0f) || rate <= 0 || !std::isfinite(seconds)) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// One period of the waveform at phase in [0, 1).
float Shape(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back, passing 0 at 0.25 and 0.75.
        case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// Integrates the frequency so a sweep has no clicks where the pitch moves.
template <class FrequencyAt>
SynthBuffer Oscillate(Waveform wave, float seconds, float amplitude, int rate, FrequencyAt frequencyAt) {
    SynthBuffer out;
    out.sampleRate = rate > 0 ? rate : AudioSynth::kDefaultRate;
    const size_t frames = FramesFor(seconds, out.sampleRate);
    out.samples.resize(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        out.samples[i] = amplitude * Shape(wave, phase);
        // t runs from 0 on the first frame to exactly 1 on the last; a single frame uses 0 to
        // avoid dividing by zero.
        const double t = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        phase += std::max(0.0, frequencyAt(t)) / out.sampleRate;
        // Keeping just the fraction holds phase in the [0, 1) that Shape expects and stops
        // precision fading over long sounds.
        phase -= std::floor(phase);
    }
    return out;
}

}  // namespace

SynthBuffer AudioSynth::Silence(float seconds, int sampleRate) {
    SynthBuffer out;
    out.sampleRate = sampleRate > 0 ? sampleRate : kDefaultRate;
    out.samples.assign(FramesFor(seconds, out.sampleRate), 0.0f);
    return out;
}

SynthBuffer AudioSynth::Tone(Waveform wave, float hz, float seconds, float amplitude, int sampleRate) {
    return Oscillate(wave, seconds, amplitude, sampleRate, [hz](double) { return static_cast<double>(hz); });
}

SynthBuffer AudioSynth::Sweep(Waveform wave, float fromHz, float toHz, float seconds, float amplitude, bool linear,
                              int sampleRate) {
    // The floor keeps b / a defined and above zero for pow, even when a frequency of 0 is passed.
    const double a = std::max(1.0e-3, static_cast<double>(fromHz));
    const double b = std::max(1.0e-3, static_cast<double>(toHz));
    if (linear) return Oscillate(wave, seconds, amplitude, sampleRate, [a, b](double t) { return a + (b - a) * t; });
    // Equal steps of t multiply the pitch equally: 100 to 400 Hz passes 200 at t = 0.5.
    return Oscillate(wave, seconds, amplitude, sampleRate, [a, b](double t) { return a * std::pow(b / a, t); });
}

// Takes length and rate from Silence, then overwrites each sample. Seed 0 is swapped for a
// constant because a zero state would stay zero under the shifts.
SynthBuffer AudioSynth::Noise(float seconds, float amplitude, std::uint32_t seed, int sampleRate) {
    SynthBuffer out = Silence(seconds, sampleRate);
    // xorshift32: cheap, repeatable, and separate from the game's generator.
    std::uint32_t state = seed != 0 ? seed : 0x9E3779B9u;
    for (float& s : out.samples) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = amplitude * (static_cast<float>(state) / 2147483647.5f - 1.0f);
    }
    return out;
}

void AudioSynth::ApplyEnvelope(SynthBuffer& buffer, const Adsr& e) {
    const size_t n = buffer.samples.size();
    if (n == 0) return;
    const double rate = buffer.sampleRate;
    const double total = static_cast<double>(n) / rate;
    const double attack = std::max(0.0, static_cast<double>(e.attack));
    const double decay = std::max(0.0, static_cast<double>(e.decay));
    const double release = std::clamp(static_cast<double>(e.release), 0.0, total);
    const double sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
    const double releaseStart = total - release;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double level = sustain;
        if (t < attack) level = t / attack;
        else if (t < attack + decay) level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        // The release starts from wherever the envelope stands, so short sounds do not jump.
        if (t >= releaseStart && release > 0.0) {
            // With a 0.1 s buffer, 0.2 s attack and 0.05 s release, the release begins at 0.05 s
            // from level 0.25, and at 0.075 s the level is 0.125.
            double from = sustain;
            if (releaseStart < attack) from = attack > 0.0 ? releaseStart / attack : 1.0;
            else if (releaseStart < attack + decay) from = 1.0 - (1.0 - sustain) * (releaseStart - attack) / decay;
            level = std::min(level, from * (total - t) / release);
        }
        buffer.samples[i] *= static_cast<float>(level);
    }
}

void AudioSynth::ApplyDecay(SynthBuffer& buffer, float seconds) {
    if (!(seconds > 0.0f)) return;
    // After seconds × rate frames the exponent reaches -1, a factor of about 0.37.
    const double k = 1.0 / (static_cast<double>(seconds) * buffer.sampleRate);
    for (size_t i = 0; i < buffer.samples.size(); ++i)
        buffer.samples[i] *= static_cast<float>(std::exp(-k * static_cast<double>(i)));
}

void AudioSynth::LowPass(SynthBuffer& buffer, float cutoffHz) {
    if (!(cutoffHz > 0.0f) || buffer.samples.empty()) return;
    const double dt = 1.0 / buffer.sampleRate;
    const double rc = 1.0 / (kTwoPi * cutoffHz);
    // alpha is the share of the gap to the input closed per frame: at 44100 Hz a 1000 Hz cutoff
    // gives about 0.125.
    const auto alpha = static_cast<float>(dt / (rc + dt));
    float y = 0.0f;
    for (float& s : buffer.samples) {
        y += alpha * (s - y);
        s = y;
    }
}

void AudioSynth::Gain(SynthBuffer& buffer, float gain) {
    for (float& s : buffer.samples) s *= gain;
}

void AudioSynth::Normalize(SynthBuffer& buffer, float peak) {
    float loudest = 0.0f;
    for (float s : buffer.samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f) Gain(buffer, peak / loudest);
}

void AudioSynth::MixInto(SynthBuffer& a, const SynthBuffer& b, float gainB, float offsetSeconds) {
    const size_t offset = FramesFor(offsetSeconds, a.sampleRate);
    if (a.samples.size() < offset + b.samples.size()) a.samples.resize(offset + b.samples.size(), 0.0f);
    for (size_t i = 0; i < b.samples.size(); ++i) a.samples[offset + i] += gainB * b.samples[i];
}

SynthBuffer AudioSynth::Mix(const SynthBuffer& a, const SynthBuffer& b, float gainB) {
    SynthBuffer out = a;
    MixInto(out, b, gainB);
    return out;
}

SynthBuffer AudioSynth::Concat(const SynthBuffer& a, const SynthBuffer& b) {
    // The result keeps a's rate and b is not resampled, so both need the same one.
    SynthBuffer out = a;
    out.samples.insert(out.samples.end(), b.samples.begin(), b.samples.end());
    return out;
}

namespace {

std::vector<float> Clipped(const SynthBuffer& buffer) {
    // Non-finite samples become silence, since clamp would pass NaN on.
    std::vector<float> samples(buffer.samples.size());
    std::transform(buffer.samples.begin(), buffer.samples.end(), samples.begin(),
                   [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynth::ToClip(std::string name, const SynthBuffer& buffer) {
    return AudioClip::Create(std::move(name), Clipped(buffer), 1, buffer.sampleRate);
}

std::shared_ptr<AudioClip> AudioSynth::LazyClip(std::string name, float seconds, int sampleRate,
                                                std::function<SynthBuffer()> make) {
    // The frame count is fixed now without running make, so make should return that many frames at
    // sampleRate.
    return AudioClip::CreateLazy(std::move(name), 1, sampleRate, Frames(seconds, sampleRate),
                                 [make = std::move(make)] { return Clipped(make()); });
}

int AudioSynth::Frames(float seconds, int sampleRate) { return static_cast<int>(FramesFor(seconds, sampleRate)); }

}  // namespace vl
