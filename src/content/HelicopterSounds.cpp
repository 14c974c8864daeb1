#include "content/HelicopterSounds.h"

#include <cmath>

namespace vl::content {

namespace {

using S = AudioSynth;

constexpr float kBladeRate = 12.0f;  // Hz, blade passes of the main rotor: a whole number per loop

// Each blade pass is a sharp thump that dies away before the next; `rate` may glide over the buffer.
void Chop(SynthBuffer& b, float fromRate, float toRate) {
    const auto n = static_cast<float>(b.samples.size());
    float phase = 0.0f;
    for (std::size_t k = 0; k < b.samples.size(); ++k) {
        const float t = static_cast<float>(k) / n;
        phase += (fromRate + (toRate - fromRate) * t) / static_cast<float>(b.sampleRate);
        const float within = phase - std::floor(phase);
        b.samples[k] *= 0.25f + 0.75f * std::exp(-within * 9.0f);
    }
}

}  // namespace

SynthBuffer RotorLoop() {
    SynthBuffer air = S::Noise(kRotorLoopSeconds, 1.0f, 71u);
    S::LowPass(air, 500.0f);
    Chop(air, kBladeRate, kBladeRate);
    // The turbine: a steady high note whose period divides the loop, so it joins without a click.
    SynthBuffer whine = S::Tone(Waveform::Sine, 1500.0f, kRotorLoopSeconds, 0.06f);
    S::MixInto(air, whine);
    SynthBuffer hum = S::Tone(Waveform::Triangle, 48.0f, kRotorLoopSeconds, 0.3f);
    S::MixInto(air, hum);
    S::Normalize(air, 0.7f);
    return air;
}

SynthBuffer RotorFailing() {
    SynthBuffer air = S::Noise(kRotorFailSeconds, 1.0f, 72u);
    S::LowPass(air, 600.0f);
    Chop(air, kBladeRate, kBladeRate * 0.3f);
    SynthBuffer whine = S::Sweep(Waveform::Saw, 1500.0f, 180.0f, kRotorFailSeconds, 0.12f);
    S::LowPass(whine, 2500.0f);
    S::MixInto(air, whine);
    SynthBuffer alarm = S::Tone(Waveform::Square, 880.0f, 0.15f, 0.08f);
    for (float at = 0.0f; at < 1.2f; at += 0.3f) S::MixInto(air, alarm, 1.0f, at);
    S::ApplyEnvelope(air, {0.01f, 0.5f, 0.8f, 1.5f});
    S::Normalize(air, 0.8f);
    return air;
}

SynthBuffer DoorGunShot() {
    SynthBuffer crack = S::Noise(kDoorGunSeconds, 1.0f, 73u);
    S::LowPass(crack, 2800.0f);
    S::ApplyDecay(crack, 0.06f);
    SynthBuffer thump = S::Sweep(Waveform::Sine, 130.0f, 45.0f, kDoorGunSeconds);
    S::ApplyDecay(thump, 0.08f);
    S::MixInto(crack, thump, 0.8f);
    S::Normalize(crack, 0.8f);
    return crack;
}

}  // namespace vl::content
