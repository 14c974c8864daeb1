// OpenAL Soft output: a fixed pool of sources, one buffer per clip uploaded on first play.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace vl::audio_detail {
namespace {

constexpr float kHeldPitch = 1.0e-3f;  // OpenAL refuses a pitch of 0; a held voice is paused instead
constexpr std::size_t kReservedClips = 128;

// Without sound cards only a sound server can play, and the device backends print a page of errors
// while failing; so only the servers are tried. A driver list the user set wins.
void SkipAlsaWithoutSoundCards() {
    std::error_code ec;
    if (std::getenv("ALSOFT_DRIVERS") == nullptr && !std::filesystem::exists("/dev/snd", ec))
        setenv("ALSOFT_DRIVERS", "pipewire,pulse,jack", 0);
}

class OpenAlBackend final : public AudioBackend {
public:
    static std::unique_ptr<OpenAlBackend> Create() {
        SkipAlsaWithoutSoundCards();
        ALCdevice* device = alcOpenDevice(nullptr);
        if (device == nullptr) return nullptr;
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
            if (context != nullptr) alcDestroyContext(context);
            alcCloseDevice(device);
            return nullptr;
        }
        auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
        alGetError();
        alGenSources(AudioDevice::kVoiceCount, backend->sources_.data());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warn("AUDIO: the sound device gives no voices");
            return nullptr;
        }
        // Distance is folded into each voice's gain by the audio system, so both backends agree.
        alDistanceModel(AL_NONE);
        for (ALuint source : backend->sources_) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
        backend->sourcesMade_ = true;
        return backend;
    }

    ~OpenAlBackend() override {
        if (sourcesMade_) {
            for (ALuint source : sources_) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
            alDeleteSources(AudioDevice::kVoiceCount, sources_.data());
        }
        for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    [[nodiscard]] std::string Name() const override {
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return std::string("OpenAL: ") + (name != nullptr ? name : "device");
    }
    [[nodiscard]] bool IsNull() const override { return false; }

    void Start(int voice, const AudioClip& clip, double offsetSeconds, const VoiceParams& params) override {
        const ALuint source = sources_[static_cast<size_t>(voice)];
        alSourceStop(source);
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        held_[static_cast<size_t>(voice)] = false;
        Apply(voice, params);
        alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, offsetSeconds)));
        if (params.held) {
            alSourcePause(source);
            held_[static_cast<size_t>(voice)] = true;
        } else {
            alSourcePlay(source);
        }
    }

    void Update(int voice, const VoiceParams& params) override {
        Apply(voice, params);
        const ALuint source = sources_[static_cast<size_t>(voice)];
        bool& held = held_[static_cast<size_t>(voice)];
        if (params.held == held) return;
        held = params.held;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (held && state == AL_PLAYING) alSourcePause(source);
        // Only a paused voice resumes: one the device has already played out stays quiet.
        if (!held && state == AL_PAUSED) alSourcePlay(source);
    }

    void Stop(int voice) override {
        const ALuint source = sources_[static_cast<size_t>(voice)];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        held_[static_cast<size_t>(voice)] = false;
    }

    [[nodiscard]] float Gain(int voice) const override {
        ALfloat gain = 0.0f;
        alGetSourcef(sources_[static_cast<size_t>(voice)], AL_GAIN, &gain);
        return gain;
    }

    [[nodiscard]] float Pitch(int voice) const override {
        ALfloat pitch = 0.0f;
        alGetSourcef(sources_[static_cast<size_t>(voice)], AL_PITCH, &pitch);
        return held_[static_cast<size_t>(voice)] && pitch <= kHeldPitch ? 0.0f : pitch;
    }

    void Upload(const AudioClip& clip) override { BufferFor(clip); }

    void ForgetClip(std::uint64_t clipId) override {
        auto it = FindBuffer(clipId);
        if (it == buffers_.end()) return;
        // A buffer still attached to a source cannot be deleted; detach it first.
        for (ALuint source : sources_) {
            ALint attached = 0;
            alGetSourcei(source, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) == it->second) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    void Apply(int voice, const VoiceParams& p) {
        const ALuint source = sources_[static_cast<size_t>(voice)];
        alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
        alSourcef(source, AL_PITCH, std::max(kHeldPitch, p.pitch));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL's listener looks down -z; ours looks down +z.
        alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    }

    ALuint BufferFor(const AudioClip& clip) {
        if (auto it = FindBuffer(clip.id()); it != buffers_.end()) return it->second;
        if (clip.frames() == 0) return 0;
        // The conversion buffer is kept: a clip first played mid-game grows it at most to the
        // longest clip once.
        std::vector<ALshort>& pcm = pcm_;
        pcm.resize(clip.samples().size());
        std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float s) {
            const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
            return static_cast<ALshort>(std::lround(clipped * 32767.0f));
        });
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            if (!bufferWarned_) Log::Warn("AUDIO: the sound device refused clip " + clip.name());
            bufferWarned_ = true;
            return 0;
        }
        buffers_.emplace_back(clip.id(), buffer);
        return buffer;
    }

    std::vector<std::pair<std::uint64_t, ALuint>>::iterator FindBuffer(std::uint64_t clipId) {
        return std::find_if(buffers_.begin(), buffers_.end(), [clipId](const auto& b) { return b.first == clipId; });
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<ALuint, AudioDevice::kVoiceCount> sources_{};
    std::array<bool, AudioDevice::kVoiceCount> held_{};
    // Clip id to buffer; a game has a few dozen clips, so a list with room for them allocates nothing
    // when a clip is first played.
    std::vector<std::pair<std::uint64_t, ALuint>> buffers_ = [] {
        std::vector<std::pair<std::uint64_t, ALuint>> list;
        list.reserve(kReservedClips);
        return list;
    }();
    std::vector<ALshort> pcm_;
    bool sourcesMade_ = false;
    bool bufferWarned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend() { return OpenAlBackend::Create(); }

}  // namespace vl::audio_detail
