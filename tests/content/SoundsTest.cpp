/*
 * Checks that registered sounds stay unmade until their samples are asked for, match their
 * declared length, and that a button click reaches the interface mixer group. Both tests build an
 * Engine before calling RegisterSounds. The click callback belongs to the Button class, not to one
 * button, so the second test clears it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace vl::content {
namespace {

std::vector<AudioClipPtr> EveryClip() {
    std::vector<AudioClipPtr> clips = MusicTracks();
    for (const auto& entries : {SceneSoundEntries(), AbilitySoundEntries()})
        for (const Sound& s : entries) clips.push_back(s.clip);
    return clips;
}

// Registering costs nothing; each clip, once made, is as long as it said and not silent.
TEST(GameSounds, AreRegisteredUnmadeAndMadeToTheLengthTheyDeclare) {
    const Engine engine;  // the title pop-up's controller is registered on it
    RegisterSounds();
    const std::vector<AudioClipPtr> clips = EveryClip();
    ASSERT_EQ(clips.size(), 13u);
    for (const AudioClipPtr& clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->isMade()) << clip->name();
        EXPECT_GT(clip->frames(), 0) << clip->name();
    }
    // Capture starts after registration, so only lines logged while the samples are made fail the
    // test.
    LogCapture log;
    for (const AudioClipPtr& clip : clips) {
        // Read before samples(), so the declared length is what the made data is held to.
        const int frames = clip->frames();
        ASSERT_EQ(static_cast<int>(clip->samples().size()), frames) << clip->name();
        float peak = 0.0f;
        // Absolute values let negative swings count: samples -0.5 and 0.2 give a peak of 0.5.
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f) << clip->name();
    }
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
}

// Every button click sounds through the interface group, so the interface volume governs it.
TEST(GameSounds, AButtonClickPlaysOnTheInterfaceGroup) {
    AudioDevice::PreferNull(true);
    Engine engine;
    RegisterSounds();
    Mixer::Reset();
    Entity& songs = AddSongManager(engine.scene());
    Button::SetClickFeedback(PlayInterfaceClick);
    Entity& e = engine.scene().CreateEntity("Start");
    Button& button = e.Add<Button>();
    engine.RunFrames(1, 1.0f / 60.0f);
    AudioSource* click = nullptr;
    std::vector<AudioSource*> sources;
    songs.GetAllInChildren<AudioSource>(sources, true);
    for (AudioSource* s : sources)
        if (s->mixerGroup() == Mixer::Group(Mixer::kInterface)) click = s;
    ASSERT_NE(click, nullptr);
    button.Click();
    EXPECT_EQ(click->oneShotCount(), 1);
    // With the callback gone the count must stay at 1, which shows the first click sounded through
    // it alone.
    Button::SetClickFeedback(nullptr);
    button.Click();
    EXPECT_EQ(click->oneShotCount(), 1);
}

}  // namespace
}  // namespace vl::content
