// The silent backend: remembers what each voice was told so the same read-backs work as with OpenAL.
#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioDevice.h"

namespace vl::audio_detail {
namespace {

// Plays nothing and keeps one VoiceParams per voice: Start and Update both overwrite that slot,
// and Gain and Pitch read it back. The voice number is used directly as the array index, so
// callers must keep it within 0 to kVoiceCount - 1.
class NullBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string Name() const override { return "null"; }
    [[nodiscard]] bool IsNull() const override { return true; }
    void Start(int voice, const AudioClip& /*clip*/, double /*offset*/, const VoiceParams& params) override {
        Update(voice, params);
    }
    void Update(int voice, const VoiceParams& params) override { voices_[static_cast<size_t>(voice)] = params; }
    // Replaces the whole slot, so no value from the last Start or Update shows in later
    // read-backs.
    void Stop(int voice) override { voices_[static_cast<size_t>(voice)] = VoiceParams{0.0f, 1.0f, false, false, Vector3::zero()}; }
    [[nodiscard]] float Gain(int voice) const override { return voices_[static_cast<size_t>(voice)].gain; }
    [[nodiscard]] float Pitch(int voice) const override { return voices_[static_cast<size_t>(voice)].pitch; }
    // Clips leave no buffers here, so there is nothing to free.
    void ForgetClip(std::uint64_t /*clipId*/) override {}
    void Upload(const AudioClip& /*clip*/) override {}

private:
    std::array<VoiceParams, AudioDevice::kVoiceCount> voices_{};
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace vl::audio_detail
