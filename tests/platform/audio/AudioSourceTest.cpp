/*
 * Plays generated tones through audio sources and checks their timing, gain, pitch and voice use
 * after a counted number of frames. The fixture opens the audio device with the chosen backend
 * before adding a source, and at the end destroys the scene before it closes the device, so leaked
 * voices show up. The parameterized tests hold both backends to the same numbers. Device-side
 * values such as gain and voice index are read through the scene's AudioSystem. The last test
 * checks the fallback without a device in a process of its own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vl {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so lengths end on a known frame
// A frame of 0.125 s is exactly 1000 samples at this rate, so clip lengths also fall on whole
// samples.
constexpr int kRate = 8000;

enum class Backend { Null, OpenAl };

// The tests depend on the length; the name only tells clips apart.
AudioClipPtr Clip(float seconds, const char* name = "tone") {
    return AudioSynth::ToClip(name, AudioSynth::Tone(Waveform::Sine, 440.0f, seconds, 0.5f, kRate));
}

// Each case runs with the silent backend and with OpenAL's "No Output" device (ALSOFT_DRIVERS=null).
class AudioPlayback : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The device is closed first so that the preference applies to the Open below and no
        // earlier device is carried over.
        AudioDevice::Close();
        AudioDevice::PreferNull(GetParam() == Backend::Null);
        const bool real = AudioDevice::Open();
        if (GetParam() == Backend::OpenAl) {
            const char* drivers = std::getenv("ALSOFT_DRIVERS");
            // A machine without sound skips the OpenAL cases, but once the null driver has been
            // asked for, a failed open is an error. After a skip the test body does not run,
            // though TearDown still does.
            if (!real && (drivers == nullptr || std::string(drivers) != "null"))
                GTEST_SKIP() << "no OpenAL device here; run with ALSOFT_DRIVERS=null";
            ASSERT_TRUE(real) << "ALSOFT_DRIVERS=null should give a working OpenAL device";
        }
        entity = &engine.scene().CreateEntity("speaker");
        source = &entity->Add<AudioSource>();
    }
    void TearDown() override {
        // The sources have to go while the device is still open, otherwise the voice count below
        // would say nothing about them.
        engine.scene().DestroyAll();
        EXPECT_EQ(AudioDevice::BusyVoices(), 0) << "voices must come back when sources go";
        AudioDevice::Close();
        AudioDevice::PreferNull(false);
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    AudioSystem& system() { return engine.scene().System<AudioSystem>(); }

    Engine engine;
    Entity* entity = nullptr;
    AudioSource* source = nullptr;
};

TEST_P(AudioPlayback, PlayRunsForTheClipLengthThenStops) {
    source->SetClip(Clip(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // A voice is assigned by Play itself, before any frame has run.
    EXPECT_GE(system().VoiceOf(*source), 0);
    // The clip lasts 0.5 / 0.125 = 4 frames, so three leave it at 0.375 s and the fourth ends it
    // and returns the time to 0.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(AudioDevice::BusyVoices(), 0);
}

TEST_P(AudioPlayback, PlayAgainRestartsFromTheBeginning) {
    source->SetClip(Clip(0.5f));
    source->Play();
    Frames(3);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    // Six frames have run in total, more than the clip's four, so it can only be playing because
    // the second Play began again from 0. One busy voice shows that the restart did not keep the
    // old one.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioDevice::BusyVoices(), 1);
}

TEST_P(AudioPlayback, OneShotEndsByItselfAndLeavesTheMainPlaybackAlone) {
    source->SetClip(Clip(1.0f));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip(0.25f, "click"), 0.5f);
    source->PlayOneShot(Clip(0.5f, "clack"));
    EXPECT_EQ(source->oneShotCount(), 2);
    // "click" lasts 2 frames and "clack" 4, so one drops out at each of these steps while the
    // looped clip runs on to 0.5 s.
    Frames(2);
    EXPECT_EQ(source->oneShotCount(), 1);
    Frames(2);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    // A second source on the same entity keeps its own playback, apart from the looping one.
    AudioSource& quiet = entity->Add<AudioSource>();
    quiet.PlayOneShot(Clip(0.25f));
    EXPECT_TRUE(quiet.isPlaying()) << "a one-shot alone counts as playing";
    Frames(2);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_P(AudioPlayback, LoopWrapsTimeAndNeverEnds) {
    source->SetClip(Clip(0.5f));
    source->SetLoop(true);
    source->Play();
    // Five frames are 0.625 s, which wraps to 0.125 in a 0.5 s clip. The next 40 are ten full
    // passes and end at 0.125 again.
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    Frames(40);
    EXPECT_TRUE(source->isPlaying());
    source->SetLoop(false);  // the current pass is the last
    // From 0.125 s three frames reach the clip's end at 0.5, and with looping off it stops there.
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioPlayback, StopEndsMainAndOneShotsAndFreesVoices) {
    source->SetClip(Clip(1.0f));
    source->Play();
    source->PlayOneShot(Clip(1.0f));
    Frames(1);
    EXPECT_EQ(AudioDevice::BusyVoices(), 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
    // The voices are returned by Stop itself, without waiting for a frame.
    EXPECT_EQ(AudioDevice::BusyVoices(), 0);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioPlayback, PitchChangesHowLongASoundLasts) {
    struct Case {
        float pitch;
        int framesPlaying;  // frames after which it still plays; it ends on the next
    } cases[] = {{1.0f, 3}, {2.0f, 1}, {0.5f, 7}, {0.25f, 15}};
    // A clip lasts 0.5 / pitch seconds: 4, 2, 8 and 16 frames for the four cases, each one more
    // than framesPlaying. The main playback and the one-shot share the source's pitch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->SetPitch(c.pitch);
        source->SetClip(Clip(0.5f));
        source->Play();
        source->PlayOneShot(Clip(0.5f));
        Frames(c.framesPlaying);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->oneShotCount(), 1);
        EXPECT_FLOAT_EQ(system().DevicePitch(*source), c.pitch);
        Frames(1);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->oneShotCount(), 0);
    }
}

TEST_P(AudioPlayback, PitchZeroHoldsTheSoundAndOutOfRangeIsClamped) {
    source->SetClip(Clip(0.5f));
    source->Play();
    Frames(1);
    source->SetPitch(0.0f);
    // 2.5 s pass, far longer than the clip, yet the position stays at the one frame played before.
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    EXPECT_EQ(system().DevicePitch(*source), 0.0f);
    source->SetPitch(-3.0f);
    // Negative pitch is clamped to 0, so there is no reverse playback.
    EXPECT_EQ(source->pitch(), 0.0f);
    source->SetPitch(1000.0f);
    EXPECT_EQ(source->pitch(), AudioSource::kMaxPitch);
}

// Sounds keep real time: slow motion alone does not stretch them.
TEST_P(AudioPlayback, TimeScaleDoesNotStretchSounds) {
    Time::SetScale(0.25f);
    source->SetClip(Clip(0.5f));
    source->Play();
    // If sounds followed the scale, the four frames here would advance the clip by only 0.125 s
    // and it would still be playing.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    Time::SetScale(1.0f);
}

TEST_P(AudioPlayback, PauseHoldsPlaybackWhereItIs) {
    source->SetClip(Clip(0.5f));
    source->Play();
    source->PlayOneShot(Clip(0.25f));
    Frames(1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The pause covers the one-shot as well: it had one frame left and still has it ten frames
    // later.
    Frames(10);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    EXPECT_EQ(source->oneShotCount(), 1);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The second played frame ends the 0.25 s one-shot, and two more make four, the length of the
    // main clip.
    Frames(1);
    EXPECT_EQ(source->oneShotCount(), 0);
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioPlayback, TheMixerGroupsScaleEachSourceAsSetAndUngroupedSourcesFollowEffects) {
    // The mixer's settings are shared by all sources and outlast a test, so they are reset here
    // and again at the end.
    Mixer::Reset();
    struct Voice {
        std::string_view group;  // empty: no group of its own
        AudioSource* source;
    };
    std::vector<Voice> voices;
    for (std::string_view g : {Mixer::kMusic, Mixer::kEffects, Mixer::kInterface, std::string_view{}}) {
        AudioSource& s = engine.scene().CreateEntity(std::string(g)).Add<AudioSource>();
        if (!g.empty()) s.SetMixerGroup(Mixer::Group(g));
        s.SetVolume(0.5f);
        s.SetClip(Clip(2.0f));
        s.SetLoop(true);
        s.Play();
        voices.push_back({g, &s});
    }
    Mixer::SetVolume(Mixer::kMaster, 0.8f);
    Mixer::SetVolume(Mixer::kMusic, 0.25f);
    Mixer::SetVolume(Mixer::kEffects, 0.5f);
    Mixer::SetVolume(Mixer::kInterface, 0.0f);
    Frames(1);
    // Each gain is source * master * group: 0.1 for music, 0.2 for effects and 0 for the
    // interface. The source without a group gets the effects value.
    const float expected[] = {0.5f * 0.8f * 0.25f, 0.5f * 0.8f * 0.5f, 0.0f, 0.5f * 0.8f * 0.5f};
    for (std::size_t i = 0; i < voices.size(); ++i)
        EXPECT_FLOAT_EQ(system().DeviceGain(*voices[i].source), expected[i]) << voices[i].group;

    // Focus: muted while away when asked to, untouched when not; playback goes on either way.
    Mixer::SetFocused(false);
    Frames(1);
    // Muting on focus loss is on without having been asked for since the reset.
    EXPECT_EQ(system().DeviceGain(*voices[1].source), 0.0f);
    EXPECT_TRUE(voices[1].source->isPlaying());
    Mixer::SetMuteOnFocusLoss(false);
    Frames(1);
    EXPECT_FLOAT_EQ(system().DeviceGain(*voices[1].source), expected[1]);
    Mixer::SetMuteOnFocusLoss(true);
    Mixer::SetFocused(true);
    Frames(1);
    EXPECT_FLOAT_EQ(system().DeviceGain(*voices[1].source), expected[1]);
    // Out-of-range volumes are clamped, not amplified or inverted.
    Mixer::SetVolume(Mixer::kEffects, 3.0f);
    Mixer::SetVolume(Mixer::kMaster, -1.0f);
    Frames(1);
    // A master of -1 counts as 0, so the raised effects volume makes no difference.
    EXPECT_EQ(system().DeviceGain(*voices[1].source), 0.0f);
    // NaN compares false with everything, so a simple range check could let it through to the
    // device. It has to count as full volume: 0.5 * 1 * 1, with effects held at 1 after the
    // request for 3.
    Mixer::SetVolume(Mixer::kMaster, std::nanf(""));
    Frames(1);
    EXPECT_FLOAT_EQ(system().DeviceGain(*voices[1].source), 0.5f);
    Mixer::Reset();
}

TEST_P(AudioPlayback, MixerChainAndVolumeReachTheDevice) {
    auto master = MixerGroup::Create("Master");
    auto effects = MixerGroup::Create("Effects", master);
    master->volume = 0.5f;
    effects->volume = 0.5f;
    source->SetMixerGroup(effects);
    source->SetVolume(0.8f);
    source->SetClip(Clip(1.0f));
    source->Play();
    // 0.8 * 0.5 * 0.5, already on the device after Play with no frame run.
    EXPECT_FLOAT_EQ(system().DeviceGain(*source), 0.2f);
    master->volume = 1.0f;
    // The group's volume is a plain field, so a change reaches the device when the next frame
    // recomputes the gain: 0.8 * 1 * 0.5 = 0.4.
    Frames(1);
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.4f);
    EXPECT_FLOAT_EQ(system().DeviceGain(*source), 0.4f);
    master->mute = true;
    Frames(1);
    EXPECT_EQ(system().DeviceGain(*source), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted group silences, it does not stop";
    source->SetVolume(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_P(AudioPlayback, SpatialSourcesFadeWithDistanceFromTheListener) {
    Entity& head = engine.scene().CreateEntity("head");
    head.Add<AudioListener>();
    head.transform().SetPosition({0.0f, 0.0f, 0.0f});
    entity->transform().SetPosition({0.0f, 0.0f, 10.0f});
    source->SetClip(Clip(1.0f));
    struct Case {
        float blend;
        float gain;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.1f}, {0.5f, 0.55f}};
    for (const Case& c : cases) {
        source->SetSpatialBlend(c.blend);
        source->Play();
        Frames(1);
        EXPECT_FLOAT_EQ(system().DeviceGain(*source), c.gain) << "blend " << c.blend;
    }
    source->SetSpatialBlend(1.0f);
    entity->transform().SetPosition({0.0f, 0.0f, 0.5f});
    Frames(1);
    EXPECT_FLOAT_EQ(system().DeviceGain(*source), 1.0f) << "inside the minimum distance";
}

TEST_P(AudioPlayback, ChangingTheClipStopsTheMainPlayback) {
    source->SetClip(Clip(1.0f));
    source->Play();
    source->PlayOneShot(Clip(1.0f));
    source->SetClip(Clip(1.0f, "other"));
    EXPECT_EQ(source->time(), 0.0f);
    // Changing the clip ends the main playback only; a one-shot carries its own clip and goes on.
    EXPECT_EQ(source->oneShotCount(), 1);
    Frames(1);
    EXPECT_EQ(system().VoiceOf(*source), -1);
}

TEST_P(AudioPlayback, DisabledSourceRefusesToPlayWithOneWarning) {
    source->SetClip(Clip(1.0f));
    source->Play();
    LogCapture log;
    entity->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivation stops the sound";
    source->Play();
    source->PlayOneShot(Clip(0.5f));
    EXPECT_FALSE(source->isPlaying());
    // Two calls were refused, Play and PlayOneShot, and they share a single warning.
    EXPECT_EQ(log.Lines().size(), 1u);
    entity->SetActive(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioPlayback, DestroyedSourceStopsItsSoundsAndFreesVoices) {
    Entity& other = engine.scene().CreateEntity("other");
    AudioSource& doomed = other.Add<AudioSource>();
    doomed.SetClip(Clip(1.0f));
    doomed.Play();
    doomed.PlayOneShot(Clip(1.0f));
    Frames(1);
    EXPECT_EQ(AudioDevice::BusyVoices(), 2);
    Destroy(other);
    // The frame lets the destruction complete. From here on the counts come from the device and
    // the system, since doomed may no longer be used.
    Frames(1);
    EXPECT_EQ(AudioDevice::BusyVoices(), 0);
    EXPECT_EQ(system().activeOneShots(), 0);
}

// More playbacks than voices: the extra ones run silently and take a voice when one frees up.
TEST_P(AudioPlayback, PlaybacksBeyondTheVoicePoolRunSilentlyUntilAVoiceFrees) {
    std::vector<AudioSource*> sources;
    // Eight more than the pool holds, so the last eight start without a voice.
    const int count = AudioDevice::kVoiceCount + 8;
    for (int i = 0; i < count; ++i) {
        auto& s = engine.scene().CreateEntity("s" + std::to_string(i)).Add<AudioSource>();
        // The first ten last two frames and take voices early, so their end frees ten, enough for
        // the eight that wait.
        s.SetClip(Clip(i < 10 ? 0.25f : 1.0f));
        s.Play();
        sources.push_back(&s);
    }
    EXPECT_EQ(AudioDevice::BusyVoices(), AudioDevice::kVoiceCount);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    Frames(2);  // the ten short ones end
    for (int i = 10; i < count; ++i) EXPECT_GE(system().VoiceOf(*sources[static_cast<size_t>(i)]), 0) << i;
    // All long sources now hold a voice and two of the ten freed voices are left over.
    EXPECT_EQ(AudioDevice::BusyVoices(), count - 10);
}

TEST_P(AudioPlayback, PlayOnAwakeStartsOnTheFirstTick) {
    Entity& e = engine.scene().CreateEntity("ambience");
    auto& s = e.Add<AudioSource>();
    s.SetClip(Clip(1.0f));
    s.SetLoop(true);
    // Set after the component was added and still honoured, because it is read on the first tick.
    s.playOnAwake = true;
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
}

// Each test appears twice, with the backend's name as its suffix, so one backend can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Backends, AudioPlayback, ::testing::Values(Backend::Null, Backend::OpenAl),
                         [](const auto& info) { return info.param == Backend::Null ? "Null" : "OpenAl"; });

// OpenAL reads its driver list once per process, so the no-device case runs in a fresh one.
TEST(AudioDeviceFallback, NoDeviceMeansTheNullBackendAndOneLine) {
    // The variable marks the child process. It takes this branch and returns, which keeps it from
    // forking again.
    if (std::getenv("VL_AUDIO_NO_DEVICE_CHILD") != nullptr) {
        LogCapture log;
        Engine engine;
        auto& s = engine.scene().CreateEntity("speaker").Add<AudioSource>();
        s.SetClip(Clip(0.25f));
        s.Play();
        s.PlayOneShot(Clip(0.25f));
        EXPECT_TRUE(AudioDevice::IsNull());
        engine.RunFrames(2, kFrame);
        EXPECT_FALSE(s.isPlaying());
        AudioDevice::Close();
        // Opening again fails again, but must not log a second line.
        EXPECT_FALSE(AudioDevice::Open());
        EXPECT_EQ(log.Count("AUDIO: no sound device; sound is off"), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // exec replaces the copied process, giving OpenAL a fresh start with a driver name that
    // matches nothing. If exec fails, _exit leaves without running the parent's exit handlers, and
    // 127 makes the parent's check fail.
    if (child == 0) {
        ::setenv("VL_AUDIO_NO_DEVICE_CHILD", "1", 1);
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        ::execl("/proc/self/exe", "test_audio", "--gtest_filter=AudioDeviceFallback.*", "--gtest_brief=1",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status to read, so that case is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child run failed; rerun it with VL_AUDIO_NO_DEVICE_CHILD=1";
}

}  // namespace
}  // namespace vl
