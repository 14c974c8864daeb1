// A sound held in memory: interleaved float PCM, shared by every source that plays it.
#pragma once

#include <cstdint>
#include <functional>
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
    // A clip whose samples are made on first use (synthesized sounds and music): its length is fixed
    // here, so a source can play it on the silent device, and know when it ends, without ever
    // making it. `make` runs once, on the main thread; what it returns is cut or padded with silence
    // to `frames`. A bad channel count or rate gives an empty clip, as Create does.
    [[nodiscard]] static std::shared_ptr<AudioClip> CreateLazy(std::string name, int channels, int sampleRate,
                                                               int frames, std::function<std::vector<float>()> make);
    // Makes one lazy clip that has not been made yet, oldest first, and uploads it to an open sound
    // device; false when none is left. Lets a windowed game fill its sounds in idle moments instead
    // of when one is first heard.
    static bool MakeNextPending();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    // Makes a lazy clip's samples first.
    [[nodiscard]] const std::vector<float>& samples() const;
    [[nodiscard]] bool isMade() const { return !make_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int frames() const { return frames_; }
    [[nodiscard]] float length() const { return static_cast<float>(lengthPrecise()); }  // seconds
    [[nodiscard]] double lengthPrecise() const {
        return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
    }
    // Unique per clip for the lifetime of the process; the device keys its buffers by it.
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    AudioClip() = default;

    void Make() const;

    std::string name_;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;  // empty once made
    int frames_ = 0;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace vl
