/*
 * Holds the one sound backend of the process and hands out its numbered voices. The backend is
 * created on first need and replaced by the silent one when no device opens, so code past
 * Backend() needs no null check. Closing frees every voice and raises the generation, which lets
 * holders of old voice numbers notice that they are stale.
 */
#include "platform/audio/AudioDevice.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace vl {
namespace {

struct DeviceState {
    std::unique_ptr<audio_detail::AudioBackend> backend;
    std::array<bool, AudioDevice::kVoiceCount> busy{};
    unsigned generation = 1;
    bool preferNull = false;
    bool warnedNoDevice = false;
};

// Never destroyed: clips held in other statics may die after it at exit.
DeviceState& State() {
    static auto* state = new DeviceState();
    return *state;
}

bool ValidVoice(int voice) { return voice >= 0 && voice < AudioDevice::kVoiceCount; }

}  // namespace

namespace audio_detail {

AudioBackend& Backend() {
    DeviceState& s = State();
    if (!s.backend) {
        // The static registers the exit handler once, however often the device reopens. It is
        // needed because the leaked state never runs the backend's destructor.
        static const bool closesAtExit = std::atexit([] { AudioDevice::Close(); }) == 0;
        (void)closesAtExit;
        if (!s.preferNull) s.backend = MakeOpenAlBackend();
        if (!s.backend) {
            if (!s.preferNull && !s.warnedNoDevice) Log::Warn("AUDIO: no sound device; sound is off");
            s.warnedNoDevice = true;
            s.backend = MakeNullBackend();
        }
    }
    return *s.backend;
}

unsigned Generation() { return State().generation; }

int AcquireVoice() {
    DeviceState& s = State();
    // Opens the backend first, so a voice is never marked busy without a device behind it.
    Backend();
    for (int v = 0; v < AudioDevice::kVoiceCount; ++v) {
        if (!s.busy[static_cast<size_t>(v)]) {
            s.busy[static_cast<size_t>(v)] = true;
            return v;
        }
    }
    return -1;
}

void ReleaseVoice(int voice) {
    DeviceState& s = State();
    // Releasing a free or invalid voice does nothing. After a reopen the same number may belong to
    // another playback, so compare Generation() before releasing an old one.
    if (!ValidVoice(voice) || !s.busy[static_cast<size_t>(voice)]) return;
    s.busy[static_cast<size_t>(voice)] = false;
    if (s.backend) s.backend->Stop(voice);
}

void ClipDestroyed(std::uint64_t clipId) {
    DeviceState& s = State();
    // With no backend there are no buffers to forget, and a dying clip must not open the device.
    if (s.backend) s.backend->ForgetClip(clipId);
}

void ClipMadeAhead(const AudioClip& clip) {
    DeviceState& s = State();
    if (s.backend) s.backend->Upload(clip);
}

}  // namespace audio_detail

bool AudioDevice::Open() { return !audio_detail::Backend().IsNull(); }

void AudioDevice::Close() {
    DeviceState& s = State();
    // Closing a closed device leaves the generation unchanged.
    if (!s.backend) return;
    for (int v = 0; v < kVoiceCount; ++v) s.backend->Stop(v);
    s.backend.reset();
    s.busy.fill(false);
    ++s.generation;
}

// A backend that is already open stays in use until Close().
void AudioDevice::PreferNull(bool preferNull) { State().preferNull = preferNull; }
bool AudioDevice::IsOpen() { return State().backend != nullptr; }
// Unlike IsOpen(), this and BackendName() open the device if needed in order to answer.
bool AudioDevice::IsNull() { return audio_detail::Backend().IsNull(); }
std::string AudioDevice::BackendName() { return audio_detail::Backend().Name(); }

float AudioDevice::VoiceGain(int voice) {
    // Reading a voice doesn't open the device; a closed one reports 0, as does an invalid number.
    return ValidVoice(voice) && IsOpen() ? State().backend->Gain(voice) : 0.0f;
}

float AudioDevice::VoicePitch(int voice) {
    return ValidVoice(voice) && IsOpen() ? State().backend->Pitch(voice) : 0.0f;
}

bool AudioDevice::VoiceBusy(int voice) { return ValidVoice(voice) && State().busy[static_cast<size_t>(voice)]; }

int AudioDevice::BusyVoices() {
    int n = 0;
    for (bool b : State().busy) n += b ? 1 : 0;
    return n;
}

}  // namespace vl
