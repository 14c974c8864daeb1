#include "platform/audio/AudioClip.h"

#include <atomic>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace vl {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    static std::atomic<std::uint64_t> nextId{1};
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->id_ = nextId.fetch_add(1);
    if (channels < 1 || channels > kMaxChannels || sampleRate <= 0) {
        Log::Warn("AUDIO: clip " + name + " needs 1 or 2 channels and a positive rate (got " +
                  std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz); it stays silent");
        clip->name_ = std::move(name);
        return clip;
    }
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    clip->name_ = std::move(name);
    clip->samples_ = std::move(samples);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    return clip;
}

AudioClip::~AudioClip() { audio_detail::ClipDestroyed(id_); }

}  // namespace vl
