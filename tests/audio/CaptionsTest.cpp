// Captions: registry sounds in the caption table show a line with a direction marker while the
// player has captions on; other sounds and a player with captions off see nothing.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "audio/CaptionDisplay.h"
#include "audio/Captions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

namespace vl::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CaptionsTest : public ::testing::Test {
protected:
    CaptionsTest() {
        // The null device lets the sounds be played on a machine with no audio output.
        AudioDevice::PreferNull(true);
        Prefs::Open(scratch.path() + "/prefs.db");
        // Caption lines are held statically, outside the engine, so they are cleared before and
        // after each test to keep one test's lines out of the next.
        Captions::Clear();
        // A listener at the origin looking along +z.
        Entity& head = engine.scene().CreateEntity("Head");
        head.SetTag("MainCamera");
        head.Add<Camera>();
        // The registry's sound list is filled inside the batch, so it is complete by the time
        // EndBatch is called.
        engine.scene().BeginBatch();
        registry = &engine.scene().CreateEntity("AudioManager").Add<AudioManager>();
        for (const CaptionEntry& e : kCaptionTable) registry->sounds.push_back(Entry(e.sound));
        // These two are playable but have no entry in the caption table, which lets a test tell
        // "not captioned" from "not found".
        registry->sounds.push_back(Entry("woosh"));
        registry->sounds.push_back(Entry("explosion"));
        engine.scene().EndBatch();
        Entity& hud = engine.scene().CreateEntity("Captions");
        text = &hud.Add<Text>();
        hud.Add<CaptionDisplay>().lines = *text;
        engine.RunFrames(1, kFrame);
    }
    ~CaptionsTest() override {
        Captions::Clear();
        // The store is closed here because scratch, the folder holding its file, is removed only
        // after this body has run.
        Prefs::Close();
    }

    // A tenth of a second of tone at 8000 samples a second, about 800 samples, is enough, as the
    // tests look only at the text.
    static Sound Entry(std::string_view name) {
        Sound s;
        s.name = std::string(name);
        s.clip = AudioSynth::ToClip(s.name, AudioSynth::Tone(Waveform::Sine, 440.0f, 0.1f, 0.5f, 8000));
        return s;
    }

    test::TempFolder scratch;
    Engine engine;
    AudioManager* registry = nullptr;
    Text* text = nullptr;
};

// Plays every sound that has a caption, so the empty result comes from the setting and not from
// the choice of sound.
TEST_F(CaptionsTest, OffByDefaultSoNoSoundIsCaptioned) {
    for (const CaptionEntry& e : kCaptionTable) registry->PlayAt(std::string(e.sound), {0.0f, 0.0f, 5.0f});
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(Captions::Current().empty());
    EXPECT_EQ(text->text, "");
}

TEST_F(CaptionsTest, WhenOnOnlyTheListedSoundsShowWithTheSideTheyCameFrom) {
    Captions::SetEnabled(true);
    // The choice is written to the preferences, not just kept in memory.
    EXPECT_EQ(Prefs::GetInt(Captions::kEnabledKey), 1);
    registry->Play("woosh");
    registry->PlayAt("explosion", {5.0f, 0.0f, 0.0f});
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(Captions::Current().empty()) << "sounds outside the table carry no caption";

    struct Case {
        const char* sound;
        Vector3 from;
        const char* shown;
    };
    // The larger of the sideways and forward distances picks the marker in these cases: x -4
    // against z 1 gives "<", and x 6 against z 0.5 gives ">". Height does not count: the
    // helicopter is 30 up but 40 ahead, so it shows "^".
    const Case cases[] = {
        {"zombienear", {-4.0f, 0.0f, 1.0f}, "< [Zombie nearby]"},
        {"nightgunfire", {6.0f, 2.0f, 0.5f}, "[Gunfire] >"},
        {"helicopter", {0.5f, 30.0f, 40.0f}, "[Helicopter approaching] ^"},
        {"pickup", {0.0f, 0.0f, -3.0f}, "[Pickup] v"},
    };
    for (const Case& c : cases) {
        Captions::Clear();
        registry->PlayAt(c.sound, c.from);
        engine.RunFrames(1, kFrame);
        EXPECT_EQ(text->text, c.shown) << c.sound;
    }
    // Played with no place: the line has no marker. The newest lines stay, at most three.
    Captions::Clear();
    registry->Play("stingerambience");
    for (const Case& c : cases) registry->PlayAt(c.sound, c.from);
    engine.RunFrames(1, kFrame);
    // Five sounds were played, so the two oldest lines have been dropped and the last one played,
    // the pickup, is at the back. The stored text has no brackets or marker; those appear only in
    // the displayed line.
    ASSERT_EQ(Captions::Current().size(), Captions::kMaxLines);
    EXPECT_EQ(Captions::Current().back().text, "Pickup");
    // Lines go after a few seconds.
    engine.RunFrames(static_cast<int>(Captions::kShowSeconds / kFrame) + 2, kFrame);
    // The cast drops any part of a frame, and the two extra frames carry the run past the moment
    // the lines expire.
    EXPECT_EQ(text->text, "");

    Captions::Clear();
    registry->Play("stingerambience");
    engine.RunFrames(1, kFrame);
    EXPECT_EQ(text->text, "[Night sting]");
    // Switching captions off must also remove a line that is already on screen, here one frame
    // after it appeared and well before it would expire.
    Captions::SetEnabled(false);
    engine.RunFrames(1, kFrame);
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace vl::testing
