// The audio system's frame update and start-up synthesis of a typical sound.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace {

// Sources playing loops, half of them spatial; the device is whatever opens (set ALSOFT_DRIVERS=null).
void BM_AudioFrameUpdate(benchmark::State& state) {
    vl::Engine engine;
    // All the sources share this one clip, so synthesis happens once, before the timing starts.
    auto clip = vl::AudioSynth::ToClip("loop", vl::AudioSynth::Tone(vl::Waveform::Sine, 220.0f, 1.0f));
    engine.scene().CreateEntity("ears").Add<vl::AudioListener>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        vl::Entity& e = engine.scene().CreateEntity("s" + std::to_string(i));
        e.transform().SetPosition({static_cast<float>(i), 0.0f, 5.0f});
        auto& s = e.Add<vl::AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        // Even sources are fully spatial and odd ones not at all: 8 of 16, or 32 of 64.
        s.SetSpatialBlend(i % 2 == 0 ? 1.0f : 0.0f);
        s.Play();
    }
    vl::AudioSystem& system = engine.scene().System<vl::AudioSystem>();
    // Advancing the system directly leaves the rest of the engine's frame out of the timing.
    for (auto _ : state) system.Advance(1.0 / 60.0);
    // Read after the loop, so it shows the voices still busy at the end, to set against the source
    // count.
    state.counters["voices"] = vl::AudioDevice::BusyVoices();
    state.SetLabel(vl::AudioDevice::BackendName());
}
BENCHMARK(BM_AudioFrameUpdate)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SynthExplosion(benchmark::State& state) {
    for (auto _ : state) {
        // The arguments are constant, so each iteration repeats the same work on a fresh buffer.
        vl::SynthBuffer boom = vl::AudioSynth::Noise(1.2f, 1.0f, 3);
        vl::AudioSynth::LowPass(boom, 600.0f);
        vl::AudioSynth::ApplyEnvelope(boom, {0.005f, 0.2f, 0.4f, 0.9f});
        // Mixed in after the filter and envelope, so neither alters the sweep; normalizing comes
        // last because the mix changes the peak.
        vl::AudioSynth::MixInto(boom, vl::AudioSynth::Sweep(vl::Waveform::Sine, 120.0f, 30.0f, 0.8f), 0.6f);
        vl::AudioSynth::Normalize(boom);
        // Keeps the compiler from discarding a clip that nothing else uses.
        benchmark::DoNotOptimize(vl::AudioSynth::ToClip("explosion", boom));
    }
}
BENCHMARK(BM_SynthExplosion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
