// Procedural sounds: tones, sweeps and noise shaped by envelopes and mixed, so every sound of the
// game is made from code. Buffers are mono; all functions are deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace vl {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is the level held between decay and release.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;
};

struct SynthBuffer {
    int sampleRate = 44100;
    std::vector<float> samples;

    [[nodiscard]] float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

class AudioSynth {
public:
    static constexpr int kDefaultRate = 44100;

    [[nodiscard]] static SynthBuffer Silence(float seconds, int sampleRate = kDefaultRate);
    [[nodiscard]] static SynthBuffer Tone(Waveform wave, float hz, float seconds, float amplitude = 1.0f,
                                          int sampleRate = kDefaultRate);
    // Frequency glides exponentially from `fromHz` to `toHz` (a linear glide with `linear`).
    [[nodiscard]] static SynthBuffer Sweep(Waveform wave, float fromHz, float toHz, float seconds,
                                           float amplitude = 1.0f, bool linear = false,
                                           int sampleRate = kDefaultRate);
    // White noise from its own seeded generator (the game's random sequence is left alone).
    [[nodiscard]] static SynthBuffer Noise(float seconds, float amplitude = 1.0f, std::uint32_t seed = 1,
                                           int sampleRate = kDefaultRate);

    // Shapes the buffer by the envelope; the release ends at the buffer's end.
    static void ApplyEnvelope(SynthBuffer& buffer, const Adsr& envelope);
    // Exponential decay to 1/e every `seconds`.
    static void ApplyDecay(SynthBuffer& buffer, float seconds);
    // One-pole low-pass at `cutoffHz`; softens noise into rumbles.
    static void LowPass(SynthBuffer& buffer, float cutoffHz);
    static void Gain(SynthBuffer& buffer, float gain);
    // Scales so the loudest sample has magnitude `peak` (silence stays silent).
    static void Normalize(SynthBuffer& buffer, float peak = 0.9f);
    // Adds `b` × gainB into `a` starting `offsetSeconds` in, growing `a` as needed (rates must match).
    static void MixInto(SynthBuffer& a, const SynthBuffer& b, float gainB = 1.0f, float offsetSeconds = 0.0f);
    [[nodiscard]] static SynthBuffer Mix(const SynthBuffer& a, const SynthBuffer& b, float gainB = 1.0f);
    [[nodiscard]] static SynthBuffer Concat(const SynthBuffer& a, const SynthBuffer& b);

    // A shared clip from the buffer, clipped to [-1, 1].
    [[nodiscard]] static std::shared_ptr<AudioClip> ToClip(std::string name, const SynthBuffer& buffer);
    // A clip `seconds` long whose buffer is synthesized by `make` only when its samples are first
    // needed (see AudioClip::CreateLazy); clipped to [-1, 1] as ToClip does.
    [[nodiscard]] static std::shared_ptr<AudioClip> LazyClip(std::string name, float seconds, int sampleRate,
                                                             std::function<SynthBuffer()> make);
    // Frames in `seconds` at `sampleRate`, as every function here counts them.
    [[nodiscard]] static int Frames(float seconds, int sampleRate);
};

}  // namespace vl
