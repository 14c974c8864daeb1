// The named sound registries and the music player, on tiny scenes with the silent audio backend.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "audio/AudioManager.h"
#include "audio/SongManager.h"
#include "audio/SoundManager.h"
#include "flow/Levelmanager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"

namespace vl::testing {
namespace {

// Each test builds a small scene by hand, steps it in fixed frames of 1/60 s and reads the
// resulting state back from the sources, the log or the title. Registry tests fill an AudioManager
// or SoundManager through MakeRegistry and call Play directly. Music tests register two scene
// builders instead and let the SongManager pick songs as frames pass. The managers are reached
// through static instance handles that outlast a single test's fixture, so a music test removes
// its player before its engine goes.
constexpr float kFrame = 1.0f / 60.0f;

// The name comes back as clip->name(), which the music tests use to tell songs apart. The length
// sets how many frames pass before a song ends: 0.04 s is 2.4 frames at 60 frames a second, so it
// runs out on the third.
AudioClipPtr Song(const char* name, float seconds) {
    return AudioSynth::ToClip(name, AudioSynth::Tone(Waveform::Sine, 440.0f, seconds, 0.5f, 8000));
}

class AudioTest : public ::testing::Test {
protected:
    // The engine member is already constructed when this body runs. The fixed seed makes the
    // random draws repeatable, which the tests on spread and song choice need to give the same
    // result on each run.
    AudioTest() {
        AudioDevice::PreferNull(true);
        Random::SetSeed(7);
    }
    void Run(int frames) { engine.RunFrames(frames, kFrame); }

    Engine engine;
};

using RegistryTest = AudioTest;

// Fields not set here keep Sound's defaults. The "woosh" case of the variance test depends on
// that, expecting a default volume of 0.75 and pitch of 1.
Sound Entry(const char* name, AudioClipPtr clip) {
    Sound s;
    s.name = name;
    s.clip = std::move(clip);
    return s;
}

// Registries are built the way a scene builds them: fields set before the creation tick.
template <class Registry>
Registry& MakeRegistry(Engine& engine, std::vector<Sound> sounds, MixerGroupPtr group = nullptr) {
    engine.scene().BeginBatch();
    Registry& r = engine.scene().CreateEntity("Registry").Add<Registry>();
    r.sounds = std::move(sounds);
    r.mixerGroup = std::move(group);
    engine.scene().EndBatch();
    return r;
}

TEST_F(RegistryTest, EachEntryGetsItsOwnSourceRoutedToTheRegistryGroup) {
    auto group = MixerGroup::Create("Effects");
    Sound loop = Entry("woosh", Song("woosh", 0.3f));
    loop.loop = true;
    // The entry's own group must lose to the registry's, so the two are made different here.
    loop.mixerGroup = MixerGroup::Create("Ignored");
    AudioManager& m = MakeRegistry<AudioManager>(engine, {Entry("explosion", Song("explosion", 1.0f)), loop}, group);
    Run(1);
    ASSERT_TRUE(m.sounds[0].source && m.sounds[1].source);
    EXPECT_NE(m.sounds[0].source.Get(), m.sounds[1].source.Get());
    EXPECT_EQ(m.sounds[0].source->clip(), m.sounds[0].clip);
    EXPECT_TRUE(m.sounds[1].source->loop());
    EXPECT_EQ(m.sounds[1].source->mixerGroup(), group);
    EXPECT_EQ(AudioManager::instance.Get(), &m);
}

TEST_F(RegistryTest, MissingNameIsAWarningAndPlaysNothing) {
    AudioManager& m = MakeRegistry<AudioManager>(engine, {Entry("explosion", Song("explosion", 1.0f))});
    // Capturing starts after the registry is built, so the count of one line covers the failed
    // Play alone. The requested name differs from the entry only in its capital letter, which
    // shows that matching is case-sensitive.
    LogCapture log;
    m.Play("Explosion");
    EXPECT_TRUE(log.Contains("Sound: Explosion not found!"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
    EXPECT_FALSE(m.sounds[0].source->isPlaying());
}

// Duplicate names are allowed: the first entry in list order plays and the later one stays silent,
// with no fallback or mixing. Both registry types are held to the same rule and the same warning
// text.
TEST_F(RegistryTest, BothRegistriesPlayTheFirstEntryOfAName) {
    AudioManager& a = MakeRegistry<AudioManager>(engine, {Entry("Dash", Song("a", 1.0f)), Entry("Dash", Song("b", 1.0f))});
    SoundManager& s = MakeRegistry<SoundManager>(engine, {Entry("Dash", Song("a", 1.0f)), Entry("Dash", Song("b", 1.0f))});
    a.Play("Dash");
    s.Play("Dash");
    EXPECT_TRUE(a.sounds[0].source->isPlaying());
    EXPECT_FALSE(a.sounds[1].source->isPlaying());
    EXPECT_TRUE(s.sounds[0].source->isPlaying());
    EXPECT_FALSE(s.sounds[1].source->isPlaying());
    LogCapture log;
    s.Play("Shield");
    EXPECT_TRUE(log.Contains("Sound: Shield not found!"));
}

TEST_F(RegistryTest, EachPlayVariesVolumeAndPitchWithinHalfTheVariance) {
    Sound loud = Entry("glass", Song("glass", 1.0f));
    loud.volume = 0.6f;
    loud.volumeVariance = 0.4f;
    loud.pitch = 2.0f;
    loud.pitchVariance = 0.2f;
    AudioManager& m = MakeRegistry<AudioManager>(engine, {Entry("woosh", Song("woosh", 1.0f)), loud});
    // The spreads are fractions of the base value, half of the matching variance. For "glass", a
    // volume of 0.6 with variance 0.4 gives a spread of 0.2, so volumes lie between 0.48 and 0.72;
    // a pitch of 2 with variance 0.2 lies between 1.8 and 2.2.
    struct Case {
        const char* name;
        float volume, volumeSpread, pitch, pitchSpread;
    };
    for (const Case c : {Case{"woosh", 0.75f, 0.05f, 1.0f, 0.05f}, Case{"glass", 0.6f, 0.2f, 2.0f, 0.1f}}) {
        SCOPED_TRACE(c.name);
        AudioSource& src = *(std::string(c.name) == "woosh" ? m.sounds[0] : m.sounds[1]).source;
        float vMin = 1e9f, vMax = -1e9f, pMin = 1e9f, pMax = -1e9f;
        // No frame runs between plays, so the new volume and pitch must be on the source as soon
        // as Play returns.
        for (int i = 0; i < 400; ++i) {
            m.Play(c.name);
            vMin = std::min(vMin, src.volume());
            vMax = std::max(vMax, src.volume());
            pMin = std::min(pMin, src.pitch());
            pMax = std::max(pMax, src.pitch());
        }
        const float eps = 1e-5f;
        EXPECT_GE(vMin, c.volume * (1.0f - c.volumeSpread) - eps);
        EXPECT_LE(vMax, c.volume * (1.0f + c.volumeSpread) + eps);
        EXPECT_GE(pMin, c.pitch * (1.0f - c.pitchSpread) - eps);
        EXPECT_LE(pMax, c.pitch * (1.0f + c.pitchSpread) + eps);
        // The spread is really used, not collapsed to the base value.
        EXPECT_GT(vMax - vMin, c.volume * c.volumeSpread);
        // The full range is twice the spread, so this asks the 400 draws to cover more than half
        // of it: over 0.2 of the possible 0.4 for "glass".
        EXPECT_GT(pMax - pMin, c.pitch * c.pitchSpread);
    }
}

TEST_F(RegistryTest, PlayingANameAgainRestartsItAndTheLastDrawWins) {
    AudioManager& m = MakeRegistry<AudioManager>(engine, {Entry("explosion", Song("explosion", 1.0f)),
                                                          Entry("woosh", Song("woosh", 1.0f))});
    m.Play("explosion");
    m.Play("woosh");
    // Twenty frames are about 0.33 s, far enough in for a restart to show and well short of the
    // one-second clips' end.
    Run(20);
    AudioSource& boom = *m.sounds[0].source;
    EXPECT_GT(boom.time(), 0.2f);
    m.Play("explosion");
    const float secondVolume = boom.volume();
    m.Play("explosion");
    EXPECT_NE(boom.volume(), secondVolume);
    EXPECT_EQ(boom.time(), 0.0f);
    EXPECT_TRUE(m.sounds[1].source->isPlaying()) << "different names overlap";
}

TEST_F(RegistryTest, InstanceIsTheLatestRegistryAndReadsNullWhenItsSceneIsGone) {
    AudioManager& first = MakeRegistry<AudioManager>(engine, {});
    AudioManager& second = MakeRegistry<AudioManager>(engine, {});
    EXPECT_EQ(AudioManager::instance.Get(), &second);
    EXPECT_NE(AudioManager::instance.Get(), &first);
    // The first registry is still alive at this point, so the null below shows that the handle
    // does not fall back to an older one.
    engine.scene().DestroyNow(second.entity());
    EXPECT_FALSE(AudioManager::instance);
}

class MusicTest : public AudioTest {
protected:
    MusicTest() {
        auto popup = std::make_shared<AnimatorController>("SongTitle");
        // "Hidden" gives the animator somewhere to be other than "SongChoose", so the tests can
        // tell whether the pop-up was triggered.
        AnimatorLayer& layer = popup->AddLayer("Base");
        layer.AddState("Hidden");
        layer.AddState("SongChoose", std::make_shared<Clip>("SongChoose", 2.0f));
        popupController = popup;
        // The builders capture this fixture and read its songs when a scene loads, not here. A
        // test must therefore fill songs before it calls LoadNow.
        SceneManager::Register("Menu", 0, [this](Scene& s) { Music(s); });
        SceneManager::Register("Play", 1, [this](Scene& s) {
            s.CreateEntity("Hub").Add<Levelmanager>();
            Music(s);
        });
    }
    // The player survives scene changes, so it is destroyed by hand. This body runs before the
    // base class's engine is destroyed, so the scene is still usable.
    ~MusicTest() override {
        if (SongManager::instance) engine.scene().DestroyNow(SongManager::instance->entity());
    }

    void Music(Scene& s) {
        Entity& e = s.CreateEntity("Music");
        SongManager& m = e.Add<SongManager>();
        m.source = e.Add<AudioSource>();
        m.songs = songs;
        Entity& title = s.CreateEntity("Title", &e.transform());
        m.SongName = title.Add<Text>();
        m.songchoose = title.Add<Animator>(popupController);
        // Counts builder runs, not living players: a copy that later removes itself is still
        // counted.
        ++built;
    }
    // Dereferences the handle unchecked, so a scene with music must have been loaded first.
    SongManager& player() { return *SongManager::instance; }

    AnimatorControllerPtr popupController;
    std::vector<AudioClipPtr> songs;
    int built = 0;
};

TEST_F(MusicTest, PicksUniformlyBackToBackAndMayRepeatASong) {
    // Songs three frames long, so a new pick follows every few frames.
    songs = {Song("Rooftops", 0.04f), Song("Night Run", 0.04f), Song("Concrete", 0.04f)};
    engine.LoadNow(0);
    std::map<std::string, int> counts;
    int picks = 0, repeats = 0;
    // Starting huge makes the first frame count as a new song. After that a pick is recognised by
    // the playback time going backwards, which also catches the same song chosen twice in a row;
    // comparing clips would miss that.
    float lastTime = 1e9f;
    std::string lastName;
    for (int i = 0; i < 4000; ++i) {
        Run(1);
        const AudioSource& src = *player().source;
        if (src.time() < lastTime) {  // a new song started this frame
            const std::string& name = src.clip()->name();
            ++counts[name];
            if (name == lastName) ++repeats;
            lastName = name;
            ++picks;
        }
        lastTime = src.time();
    }
    // At three frames a song, 4000 frames give about 1333 picks. The bound leaves room for a
    // fourth frame between songs, which would give about 1000.
    ASSERT_GT(picks, 900);
    for (const auto& [name, n] : counts) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(static_cast<double>(n) / picks, 1.0 / 3.0, 0.05);
    }
    // A song that was never picked has no entry in the map, so the loop above would pass over it
    // unnoticed.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(static_cast<double>(repeats) / picks, 1.0 / 3.0, 0.06) << "the same song may come twice";
}

TEST_F(MusicTest, TitleShowsEverywhereAndPopsUpOnlyInPlayScenes) {
    songs = {Song("Rooftops", 5.0f)};
    engine.LoadNow(0);
    Run(1);
    EXPECT_EQ(player().SongName->text, "Song : Rooftops");
    EXPECT_FALSE(player().songchoose->GetCurrentStateInfo(0).IsName("SongChoose")) << "no pop-up in the menu";
    SceneManager::Load(1);
    Run(2);
    // The song lasts 300 frames, so stopping it is the quick way to make the player pick again on
    // the next frame.
    player().source->Stop();
    Run(1);
    EXPECT_TRUE(player().source->isPlaying());
    EXPECT_TRUE(player().songchoose->GetCurrentStateInfo(0).IsName("SongChoose"));

    // Back in the menu the level it popped up for is gone, and so is the pop-up.
    SceneManager::Load(0);
    Run(2);
    // The pop-up clip lasts 2 s and only a few frames have passed since it started. Without this
    // reset the check below could see the old pop-up instead of a new one.
    player().songchoose->Play("Hidden", 0, 0.0f);
    player().source->Stop();
    Run(1);
    EXPECT_TRUE(player().source->isPlaying());
    EXPECT_FALSE(player().songchoose->GetCurrentStateInfo(0).IsName("SongChoose"))
        << "no pop-up after leaving play";
}

TEST_F(MusicTest, SongPlaysOnWithoutABreakAcrossSceneChanges) {
    songs = {Song("Rooftops", 30.0f), Song("Night Run", 30.0f)};
    engine.LoadNow(0);
    Run(30);
    SongManager* original = &player();
    const AudioClip* song = original->source->clip().get();
    float time = original->source->time();
    // The whole test runs 60 frames, one second, so a 30-second song cannot end by itself and a
    // changed clip or a time that fails to advance means the scene change disturbed it.
    for (int scene : {1, 0, 1}) {
        SceneManager::Load(scene);
        for (int i = 0; i < 10; ++i) {
            Run(1);
            ASSERT_TRUE(original->source->isPlaying());
            EXPECT_GT(original->source->time(), time);
            time = original->source->time();
        }
        EXPECT_EQ(SongManager::instance.Get(), original);
        EXPECT_EQ(original->source->clip().get(), song);
        std::vector<SongManager*> all;
        engine.scene().FindComponents(all, true);
        EXPECT_EQ(all.size(), 1u) << "copies in later scenes remove themselves";
    }
    // One build for the first load and one for each of the three changes. This proves that later
    // scenes really did create rival players, without which finding a single one would mean
    // nothing.
    EXPECT_EQ(built, 4);
}

TEST_F(MusicTest, EmptyPlaylistIsReportedOnceAndPlaysNothing) {
    // songs is left empty, and the scene loads before capturing starts. The one warning must
    // therefore come from the 30 frames that follow, once and not on each frame.
    engine.LoadNow(0);
    LogCapture log;
    Run(30);
    EXPECT_FALSE(player().source->isPlaying());
    EXPECT_EQ(player().SongName->text, "");
    int warnings = 0;
    for (const LogLine& l : log.Lines()) warnings += l.level == LogLevel::Warn ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace vl::testing
