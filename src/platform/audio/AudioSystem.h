// The scene's audio service: advances every source's playback by the frame's unscaled time,
// routes volumes through mixer groups and the listener, and hands voices of the device to the
// playbacks that sound. Reached with scene.System<AudioSystem>(); it survives scene loads.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/math/Vector3.h"

namespace vl {

class AudioListener;
class AudioSource;

class AudioSystem : public SceneSystem {
public:
    // One-shots alive at once in a scene; a new one beyond it replaces the oldest.
    static constexpr int kMaxOneShots = 64;

    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void EndFrame() override;
    // Moves every playback on by `seconds` of real time and updates the device.
    void Advance(double seconds);

    [[nodiscard]] int activeOneShots() const;
    [[nodiscard]] int sourceCount() const { return static_cast<int>(sources_.size()); }
    // Gain the device was given for the source's main playback; 0 when it has no voice.
    [[nodiscard]] float DeviceGain(const AudioSource& source) const;
    [[nodiscard]] float DevicePitch(const AudioSource& source) const;
    // Voice of the main playback, or -1 when it is stopped or runs without one.
    [[nodiscard]] int VoiceOf(const AudioSource& source) const;

    // Source side.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void StartMain(AudioSource& source, double offset = 0.0);
    void StopMain(AudioSource& source);
    void StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    void StopOneShots(AudioSource& source);
    void PauseChanged(AudioSource& source);
    void ListenerEnabled(AudioListener& listener, bool enabled);
    [[nodiscard]] AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

private:
    struct OneShot {
        AudioSource* owner = nullptr;
        AudioClipPtr clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        int voice = -1;
        unsigned serial = 0;
    };

    [[nodiscard]] float Audible(const AudioSource& source, float volumeScale, Vector3& relative) const;
    void ReleaseOneShot(OneShot& shot);
    void SyncDevice();
    void ClaimVoice(int& voice, const AudioClip& clip, double offset, bool loop);

    Scene& scene_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<OneShot> oneShots_;  // fixed size; owner null where free
    unsigned nextSerial_ = 1;
    unsigned generation_ = 0;
};

}  // namespace vl
