/*
 * Keeps a logical clock for each registered source's main playback and each one-shot, and mirrors
 * it onto the device's voices. Start calls set the state and try for a voice at once; Advance, run
 * at the end of a frame, then moves the clocks on, ends or wraps what has run out, and sends fresh
 * gain, pitch and direction. A voice of -1 means a playback runs unheard, and Advance keeps trying
 * to claim one for it. Sources hold a back-pointer and one-shot slots hold their owner, so a
 * source must unregister before it goes away.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace vl {
namespace {

constexpr size_t kReservedSources = 256;

audio_detail::VoiceParams Params(float gain, float pitch, bool loop, bool paused, const Vector3& direction) {
    audio_detail::VoiceParams p;
    p.gain = gain;
    p.pitch = pitch;
    p.loop = loop;
    // Pitch 0 is sent as held, like a pause, so the sound stays where it is.
    p.held = paused || pitch <= 0.0f;
    p.direction = direction;
    return p;
}

}  // namespace

AudioSystem::AudioSystem(Scene& scene) : scene_(scene), oneShots_(kMaxOneShots) {
    sources_.reserve(kReservedSources);
    listeners_.reserve(4);
    generation_ = audio_detail::Generation();
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system finds system_ null and skips its calls here or registers
    // anew.
    for (AudioSource* s : sources_) {
        audio_detail::ReleaseVoice(s->voice_);
        s->voice_ = -1;
        s->system_ = nullptr;
    }
    for (OneShot& shot : oneShots_) ReleaseOneShot(shot);
}

void AudioSystem::Register(AudioSource& source) {
    if (source.system_ == this) return;
    source.system_ = this;
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.system_ != this) return;
    // Playbacks end first, because one-shot slots hold a raw pointer to the source that would
    // otherwise dangle.
    if (source.active_) StopMain(source);
    StopOneShots(source);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
    source.system_ = nullptr;
}

void AudioSystem::ListenerEnabled(AudioListener& listener, bool enabled) {
    // Removing first prevents duplicates and moves a listener enabled again to the back, where
    // listener() looks; disabling the last one lets the previous one hear again.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
    if (enabled) listeners_.push_back(&listener);
}

float AudioSystem::Audible(const AudioSource& source, float volumeScale, Vector3& direction) const {
    float gain = source.volume_ * volumeScale;
    gain *= (source.mixerGroup_ ? *source.mixerGroup_ : *Mixer::Default()).EffectiveVolume();
    direction = Vector3::zero();
    const AudioListener* ears = listener();
    if (source.spatialBlend_ <= 0.0f || ears == nullptr) return gain;

    const Transform& head = ears->transform();
    const Vector3 offset = source.transform().position() - head.position();
    const Vector3 local = Quaternion::Inverse(head.rotation()) * offset;
    const float distance = local.magnitude();
    // Inverse-distance fall-off: full volume inside minDistance, held at its maxDistance level beyond.
    const float minD = std::min(source.minDistance_, source.maxDistance_);
    // Using the smaller of the two distances as minD keeps the clamp's bounds in order when
    // minDistance exceeds maxDistance.
    const float clamped = std::clamp(distance, minD, std::max(minD, source.maxDistance_));
    const float attenuation = minD / clamped;
    const float blend = source.spatialBlend_;
    gain *= (1.0f - blend) + blend * attenuation;
    // The vector's length equals the blend; the check avoids dividing by a distance of about zero
    // when source and listener coincide.
    if (distance > 1.0e-4f) direction = local * (blend / distance);
    return gain;
}

void AudioSystem::ClaimVoice(int& voice, const AudioClip& clip, double offset, bool loop) {
    voice = audio_detail::AcquireVoice();
    if (voice < 0) return;
    // Starts held and at zero gain; Advance sends the real parameters right after.
    audio_detail::Backend().Start(voice, clip, offset, Params(0.0f, 1.0f, loop, true, Vector3::zero()));
}

void AudioSystem::StartMain(AudioSource& source, double offset) {
    if (!source.clip_) return;
    // Must come before the release below, or a voice number from before a device reopening could
    // free another playback's voice.
    SyncDevice();
    if (source.voice_ >= 0) audio_detail::ReleaseVoice(source.voice_);
    source.voice_ = -1;
    source.playing_ = source.clip_;
    source.active_ = true;
    source.time_ = offset;
    Vector3 direction;
    source.audible_ = Audible(source, 1.0f, direction);
    // Sound starts at once; the frame's end moves the logical clock on.
    source.voice_ = audio_detail::AcquireVoice();
    if (source.voice_ >= 0)
        audio_detail::Backend().Start(source.voice_, *source.playing_, offset,
                                      Params(source.audible_, source.pitch_, source.loop_, source.paused_, direction));
}

void AudioSystem::StopMain(AudioSource& source) {
    audio_detail::ReleaseVoice(source.voice_);
    source.voice_ = -1;
    source.active_ = false;
    source.playing_.reset();
    source.time_ = 0.0;
    source.audible_ = 0.0f;
}

void AudioSystem::StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    SyncDevice();
    OneShot* slot = nullptr;
    for (OneShot& shot : oneShots_) {
        if (shot.owner == nullptr) {
            slot = &shot;
            break;
        }
        if (slot == nullptr || shot.serial < slot->serial) slot = &shot;  // the oldest, if none is free
    }
    // Does nothing for a free slot; for a taken one it frees the voice and lowers the old owner's
    // count before the slot is reused.
    ReleaseOneShot(*slot);
    slot->owner = &source;
    slot->clip = std::move(clip);
    slot->time = 0.0;
    slot->volumeScale = volumeScale;
    slot->serial = nextSerial_++;
    ++source.oneShots_;
    Vector3 direction;
    const float gain = Audible(source, volumeScale, direction);
    slot->voice = audio_detail::AcquireVoice();
    if (slot->voice >= 0)
        audio_detail::Backend().Start(slot->voice, *slot->clip, 0.0,
                                      Params(gain, source.pitch_, false, source.paused_, direction));
}

void AudioSystem::ReleaseOneShot(OneShot& shot) {
    if (shot.owner == nullptr) return;
    audio_detail::ReleaseVoice(shot.voice);
    --shot.owner->oneShots_;
    shot.owner = nullptr;
    shot.clip.reset();
    shot.voice = -1;
}

void AudioSystem::StopOneShots(AudioSource& source) {
    if (source.oneShots_ == 0) return;
    for (OneShot& shot : oneShots_)
        if (shot.owner == &source) ReleaseOneShot(shot);
}

// Sends the held state to the device at once rather than at the frame's end; playbacks without a
// voice pick it up when Advance claims one.
void AudioSystem::PauseChanged(AudioSource& source) {
    Vector3 direction;
    if (source.voice_ >= 0)
        audio_detail::Backend().Update(source.voice_, Params(Audible(source, 1.0f, direction), source.pitch_,
                                                             source.loop_, source.paused_, direction));
    for (OneShot& shot : oneShots_)
        if (shot.owner == &source && shot.voice >= 0)
            audio_detail::Backend().Update(shot.voice, Params(Audible(source, shot.volumeScale, direction),
                                                              source.pitch_, false, source.paused_, direction));
}

void AudioSystem::EndFrame() { Advance(Time::UnscaledDelta()); }

void AudioSystem::SyncDevice() {
    if (const unsigned generation = audio_detail::Generation(); generation != generation_) {
        // The device was closed and reopened: every voice number held is void.
        generation_ = generation;
        // Set to -1 without releasing, as the old numbers mean nothing to the reopened device;
        // Advance claims new voices at the current times.
        for (AudioSource* s : sources_) s->voice_ = -1;
        for (OneShot& shot : oneShots_) shot.voice = -1;
    }
}

void AudioSystem::Advance(double seconds) {
    // A negative, NaN or infinite step counts as 0, which freezes the clocks but still refreshes
    // the device.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    SyncDevice();
    audio_detail::AudioBackend& backend = audio_detail::Backend();

    // Index loop: nothing here adds sources, but stopping one must not skip the next.
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        if (!s.active_) continue;
        if (s.clip_ != s.playing_) {
            StopMain(s);
            continue;
        }
        if (!s.paused_) {
            s.time_ += seconds * s.pitch_;
            const double length = s.playing_->lengthPrecise();
            if (s.time_ >= length) {
                // A clip of zero length ends even when looping, since fmod by 0 would give NaN.
                if (!s.loop_ || length <= 0.0) {
                    StopMain(s);
                    continue;
                }
                // Keeps the overshoot: 2.1 s into a 2 s loop becomes 0.1 s, and a long frame may
                // span several loops.
                s.time_ = std::fmod(s.time_, length);
            }
        }
        Vector3 direction;
        // Set before the voice check, so audibleVolume() is current even for a playback without a
        // voice.
        s.audible_ = Audible(s, 1.0f, direction);
        const auto params = Params(s.audible_, s.pitch_, s.loop_, s.paused_, direction);
        if (s.voice_ < 0) {
            // A playback that found every voice busy takes one as soon as one frees up.
            ClaimVoice(s.voice_, *s.playing_, s.time_, s.loop_);
            if (s.voice_ < 0) continue;
        }
        backend.Update(s.voice_, params);
    }

    for (OneShot& shot : oneShots_) {
        if (shot.owner == nullptr) continue;
        AudioSource& s = *shot.owner;
        if (!s.paused_) {
            shot.time += seconds * s.pitch_;
            if (shot.time >= shot.clip->lengthPrecise()) {
                ReleaseOneShot(shot);
                continue;
            }
        }
        Vector3 direction;
        const auto params = Params(Audible(s, shot.volumeScale, direction), s.pitch_, false, s.paused_, direction);
        if (shot.voice < 0) {
            ClaimVoice(shot.voice, *shot.clip, shot.time, false);
            if (shot.voice < 0) continue;
        }
        backend.Update(shot.voice, params);
    }
}

int AudioSystem::activeOneShots() const {
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.owner != nullptr; }));
}

int AudioSystem::VoiceOf(const AudioSource& source) const { return source.active_ ? source.voice_ : -1; }

float AudioSystem::DeviceGain(const AudioSource& source) const {
    const int voice = VoiceOf(source);
    return voice >= 0 ? audio_detail::Backend().Gain(voice) : 0.0f;
}

float AudioSystem::DevicePitch(const AudioSource& source) const {
    const int voice = VoiceOf(source);
    return voice >= 0 ? audio_detail::Backend().Pitch(voice) : 0.0f;
}

}  // namespace vl
