// A sound held in memory: interleaved float PCM, shared by every source that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vl {

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;

    // `samples` are interleaved frames in [-1, 1] (values outside are clipped when played).
    // A bad channel count or rate gives an empty clip and one log line; a partial last frame is dropped.
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                                           int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int frames() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    [[nodiscard]] float length() const { return static_cast<float>(lengthPrecise()); }  // seconds
    [[nodiscard]] double lengthPrecise() const {
        return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
    }
    // Unique per clip for the lifetime of the process; the device keys its buffers by it.
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace vl
