/*
 * Checks and clamps what game code asks of a sound source, then leaves the playback itself to the
 * scene's audio system. The source holds settings and state such as active_, time_ and voice_,
 * which the system reads and writes directly. Registration sets system_, so calls that need the
 * system either register first or do nothing while it is null. Disabling stops the source's
 * sounds, and destroying it unregisters it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace vl {
namespace {

// A non-finite value becomes lo, so an infinite pitch gives 0, not kMaxPitch; std::clamp alone
// would let NaN through.
float Clamped(float value, float lo, float hi) { return std::isfinite(value) ? std::clamp(value, lo, hi) : lo; }

}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again returns early, so it does not cut off a running playback.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (active_ && system_ != nullptr) system_->StopMain(*this);
}

void AudioSource::SetVolume(float volume) { volume_ = Clamped(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = Clamped(pitch, 0.0f, kMaxPitch); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Clamped(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float metres) { minDistance_ = Clamped(metres, 0.01f, 1.0e6f); }
void AudioSource::SetMaxDistance(float metres) { maxDistance_ = Clamped(metres, 0.01f, 1.0e6f); }

void AudioSource::OnCreate() {
    if (system_ == nullptr) scene().System<AudioSystem>().Register(*this);
}

void AudioSource::OnStart() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (system_ != nullptr) system_->Unregister(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || IsDestroyed()) {
        if (!warned_) Log::Warn("AUDIO: " + name() + ": cannot play a disabled audio source");
        warned_ = true;
        return;
    }
    if (system_ == nullptr) scene().System<AudioSystem>().Register(*this);
    // Playing with no clip or an empty one still ends the sound that was running.
    if (!clip_ || clip_->frames() == 0) {
        if (active_) system_->StopMain(*this);
        return;
    }
    system_->StartMain(*this);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!isActiveAndEnabled() || IsDestroyed()) {
        if (!warned_) Log::Warn("AUDIO: " + name() + ": cannot play a disabled audio source");
        warned_ = true;
        return;
    }
    if (!clip || clip->frames() == 0) return;
    if (system_ == nullptr) scene().System<AudioSystem>().Register(*this);
    system_->StartOneShot(*this, std::move(clip), Clamped(volumeScale, 0.0f, 1.0e3f));
}

void AudioSource::Stop() {
    // Cleared even without a system, because Play leaves paused_ as it is and a later playback
    // would start held.
    paused_ = false;
    if (system_ == nullptr) return;
    if (active_) system_->StopMain(*this);
    system_->StopOneShots(*this);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (system_ != nullptr) system_->PauseChanged(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (system_ != nullptr) system_->PauseChanged(*this);
}

bool AudioSource::isPlaying() const { return !paused_ && (active_ || oneShots_ > 0); }

void AudioSource::SetTime(float seconds) {
    if (!active_ || !playing_) return;
    const double length = playing_->lengthPrecise();
    // On a 3-second clip, 5 seeks to 3 and NaN to 0.
    time_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
    // The device restarts the voice at the new offset on the next update.
    if (system_ != nullptr) system_->StartMain(*this, time_);
}

}  // namespace vl
