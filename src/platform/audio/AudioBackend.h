// Inside the audio folder only: what the system asks of a sound output, and the device's voices.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

namespace vl::audio_detail {

// What one voice should sound like this frame. `direction` is listener-relative (x right, y up,
// z forward) with length up to 1; distance is already folded into `gain`.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool held = false;  // paused, or pitch 0
    Vector3 direction;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual bool IsNull() const = 0;
    virtual void Start(int voice, const AudioClip& clip, double offsetSeconds, const VoiceParams& params) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    [[nodiscard]] virtual float Gain(int voice) const = 0;
    [[nodiscard]] virtual float Pitch(int voice) const = 0;
    virtual void ForgetClip(std::uint64_t clipId) = 0;
    // Hands the clip to the device now, so its first playback has nothing to convert or copy.
    virtual void Upload(const AudioClip& clip) = 0;
};

// The open backend (opening it on first use); never null.
AudioBackend& Backend();
// Bumped whenever the device closes: voice numbers held from before are void.
[[nodiscard]] unsigned Generation();
// A free voice, or -1 when all sound.
[[nodiscard]] int AcquireVoice();
void ReleaseVoice(int voice);
void ClipDestroyed(std::uint64_t clipId);
// Uploads a clip made ahead of its first playback to the open device (opening none).
void ClipMadeAhead(const AudioClip& clip);

std::unique_ptr<AudioBackend> MakeOpenAlBackend();  // null when no device opens
std::unique_ptr<AudioBackend> MakeNullBackend();

}  // namespace vl::audio_detail
