/*
 * Creates clips from ready samples or from a recipe that runs later, and keeps a queue of the
 * recipes still to run. A lazy clip is made by whichever comes first, a call to samples() or its
 * turn in MakeNextPending(), and both go through Make(). Until then its format and frame count are
 * already final, and Make() fits the samples to them.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace vl {

namespace {

constexpr int kLengthToleranceDivisor = 100;  // 1/100 s

bool ValidFormat(const std::string& name, int channels, int sampleRate) {
    if (channels >= 1 && channels <= AudioClip::kMaxChannels && sampleRate > 0) return true;
    Log::Warn("AUDIO: clip " + name + " needs 1 or 2 channels and a positive rate (got " +
              std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz); it stays silent");
    return false;
}

std::uint64_t NextId() {
    // Starts at 1, so no created clip shares the field's default id of 0.
    static std::atomic<std::uint64_t> nextId{1};
    return nextId.fetch_add(1);
}

// Lazy clips not made yet, in creation order; entries of clips made or gone are skipped.
std::vector<std::weak_ptr<const AudioClip>>& Pending() {
    static std::vector<std::weak_ptr<const AudioClip>> pending;
    return pending;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->id_ = NextId();
    if (!ValidFormat(name, channels, sampleRate)) {
        clip->name_ = std::move(name);
        return clip;
    }
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    clip->name_ = std::move(name);
    clip->samples_ = std::move(samples);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = static_cast<int>(clip->samples_.size()) / channels;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int channels, int sampleRate, int frames,
                                                 std::function<std::vector<float>()> make) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->id_ = NextId();
    clip->name_ = std::move(name);
    // A rejected clip keeps 0 frames and no recipe, so it counts as made and never enters the
    // queue.
    if (!ValidFormat(clip->name_, channels, sampleRate) || frames <= 0 || !make) return clip;
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    // The queue holds a weak pointer, so waiting to be made doesn't keep an otherwise unused clip
    // alive.
    Pending().push_back(clip);
    return clip;
}

bool AudioClip::MakeNextPending() {
    auto& pending = Pending();
    while (!pending.empty()) {
        // The lock holds the clip alive through making and upload, even if its last other owner
        // lets go meanwhile.
        const std::shared_ptr<const AudioClip> clip = pending.front().lock();
        pending.erase(pending.begin());
        if (clip && !clip->isMade()) {
            clip->Make();
            // Converting and copying a long song is as much work as making it: done here too, in the
            // same idle moment, instead of in the frame that first plays it.
            audio_detail::ClipMadeAhead(*clip);
            return true;
        }
    }
    return false;
}

const std::vector<float>& AudioClip::samples() const {
    if (make_) Make();
    return samples_;
}

void AudioClip::Make() const {
    // The recipe leaves the member before it runs, so a nested samples() call can't start it
    // again, and whatever it captured is freed when this function returns.
    const std::function<std::vector<float>()> make = std::move(make_);
    // A moved-from std::function has an unspecified value, and isMade() relies on this one being
    // empty.
    make_ = nullptr;
    samples_ = make();
    const auto expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    // A rounding frame is expected; more means the recipe and the length it was given disagree.
    const size_t tolerance = static_cast<size_t>(sampleRate_ / kLengthToleranceDivisor) * static_cast<size_t>(channels_);
    // The tolerance is added to either side rather than subtracted, since unsigned sizes would
    // wrap below zero. At 44100 Hz stereo it is 441 * 2 = 882 samples.
    if (samples_.size() + tolerance < expected || samples_.size() > expected + tolerance) {
        Log::Warn("AUDIO: clip " + name_ + " was made " + std::to_string(samples_.size() / static_cast<size_t>(channels_)) +
                  " frames long, not the " + std::to_string(frames_) + " it was given; cut or padded to that");
    }
    samples_.resize(expected, 0.0f);
}

AudioClip::~AudioClip() { audio_detail::ClipDestroyed(id_); }

}  // namespace vl
