// A sound emitter on an entity: one main playback (Play/Stop/Pause) plus any number of one-shots.
//
// Playback is logical first: the scene's AudioSystem advances time, loops and ends by the frame's
// unscaled (real) time multiplied by the pitch, the same with or without a sound device, so game
// code and tests can rely on isPlaying() and time(). The time scale does not slow sounds down;
// game code that wants that sets the pitch (the player rig does).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerGroup.h"
#include "platform/core/Component.h"

namespace vl {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 8.0f;

    [[nodiscard]] const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the main playback (one-shots go on).
    void SetClip(AudioClipPtr clip);
    [[nodiscard]] float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1, clamped
    [[nodiscard]] float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback rate, 0..kMaxPitch, clamped; 0 holds the sound still
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0 plays flat (no distance or direction), 1 fully from the entity's position; clamped to 0..1.
    [[nodiscard]] float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Distance up to which a spatial source is heard at full volume, and beyond which it fades no more.
    [[nodiscard]] float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    [[nodiscard]] float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);
    [[nodiscard]] const MixerGroupPtr& mixerGroup() const { return mixerGroup_; }
    void SetMixerGroup(MixerGroupPtr group) { mixerGroup_ = std::move(group); }
    bool playOnAwake = false;  // start the main playback on the first tick

    // Starts the main playback from the beginning (restarts it when already playing).
    void Play();
    // Plays `clip` once over whatever else this source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // Stops the main playback and every one-shot of this source.
    void Stop();
    // Holds the main playback and one-shots where they are; UnPause resumes them.
    void Pause();
    void UnPause();

    // True while the main playback or a one-shot sounds and the source is not paused.
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const { return paused_; }
    // Seconds into the main playback's clip (0 when stopped).
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);  // seeks the running main playback, clamped to its clip
    [[nodiscard]] int oneShotCount() const { return oneShots_; }

    // The gain this source's main playback is heard with: volume, mixer chain and, when spatial,
    // distance to the listener. The device gets exactly this.
    [[nodiscard]] float audibleVolume() const { return audible_; }

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    AudioSystem* system_ = nullptr;
    AudioClipPtr clip_;
    AudioClipPtr playing_;  // the clip of the main playback while it runs
    MixerGroupPtr mixerGroup_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool active_ = false;  // the main playback runs (paused or not)
    bool paused_ = false;
    bool warned_ = false;
    double time_ = 0.0;
    int voice_ = -1;
    int oneShots_ = 0;
    float audible_ = 0.0f;

    VL_COMPONENT(AudioSource)
};

}  // namespace vl
