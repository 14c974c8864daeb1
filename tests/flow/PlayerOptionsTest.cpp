// The Sound, Display, Accessibility and Remap screens: each choice is stored at once, takes effect on
// the platform, and is what the screen shows when it opens again after a restart.
#include "FlowFixture.h"
#include "audio/Captions.h"
#include "content/SceneBuilding.h"
#include "content/SettingsScreensOptions.h"
#include "flow/AccessOptions.h"
#include "flow/ControlBindings.h"
#include "flow/DisplayOptions.h"
#include "flow/PlayerSettings.h"
#include "flow/RemapOptions.h"
#include "flow/SoundOptions.h"
#include "platform/audio/Mixer.h"
#include "platform/input/InputBindings.h"
#include "player/movement/HoldToggle.h"

namespace vl::testing {
namespace {

// Opens one options screen at a time over a store that can be closed and reopened within a test.
class PlayerOptionsTest : public EngineTest {
protected:
    // Bindings, mixer, frame cap and vsync are static, so a choice made in one test would
    // otherwise leak into the next.
    ~PlayerOptionsTest() override {
        InputBindings::Clear();
        Mixer::Reset();
        Application::SetFrameCap(0);
        Application::SetVsync(true);
    }

    // Builds a screen with the given builder, shows it and runs a frame so that it can display the
    // stored choices. The builder must return the entity that carries the Options component,
    // because the result of Get is used unchecked. The reference lasts until Restart() clears the
    // scene.
    template <class Options>
    Options& Open(Entity& (*build)(Scene&, Entity&)) {
        Entity& canvas = content::AddCanvas(engine.scene(), "Menu", 0);
        Entity& screen = build(engine.scene(), canvas);
        screen.SetActive(true);
        Run(1);
        return *screen.Get<Options>();
    }
    // A restart: the store is closed and opened again, and a fresh scene is built.
    void Restart() {
        // Only the store and the scene are renewed. Static state such as the mixer keeps its
        // values, so a test that wants proof from the store must reset that state itself.
        Prefs::Close();
        Prefs::Open((folder / "prefs.db").string());
        engine.scene().DestroyAll();
        Run(1);
    }
};

// With nothing stored, ApplyAll must produce the defaults, among them a cap of 60 where the
// fixture's clean-up leaves 0.
TEST_F(PlayerOptionsTest, FreshStorePlaysAsBefore) {
    PlayerSettings::ApplyAll();
    EXPECT_EQ(Application::FrameCap(), 60);
    EXPECT_TRUE(Application::Vsync());
    EXPECT_FLOAT_EQ(Mixer::Master()->EffectiveVolume(), 1.0f);
    EXPECT_TRUE(Mixer::MuteOnFocusLoss());
    EXPECT_FALSE(Captions::Enabled());
    EXPECT_EQ(PlayerSettings::Scheme(), ColourScheme::Standard);
    EXPECT_FALSE(Input::IsToggle(KeyCode::kC));
    EXPECT_EQ(InputBindings::Find("Jump")->key, KeyCode::kSpace);
}

TEST_F(PlayerOptionsTest, SoundSlidersSetTheMixerAndSurviveARestart) {
    SoundOptions& sound = Open<SoundOptions>(content::BuildSoundScreen);
    // The slider works in percent: 40 is stored as the integer 40 and reaches the mixer as 0.4.
    // Zero is a valid choice too and must silence the group.
    sound.Music->SetValue(40.0f);
    sound.Interface->SetValue(0.0f);
    sound.PlayInBackground();
    EXPECT_EQ(Prefs::GetInt(PlayerSettings::kMusicVolumeKey), 40);
    EXPECT_FLOAT_EQ(Mixer::Group(Mixer::kMusic)->EffectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Mixer::Group(Mixer::kInterface)->EffectiveVolume(), 0.0f);
    EXPECT_FALSE(Mixer::MuteOnFocusLoss());
    EXPECT_EQ(sound.MusicValue->text, "40 %");
    Restart();
    // Throws away the live volumes, so the 0.4 checked at the end can only come from the store by
    // way of ApplyAll.
    Mixer::Reset();
    SoundOptions& again = Open<SoundOptions>(content::BuildSoundScreen);
    PlayerSettings::ApplyAll();
    EXPECT_FLOAT_EQ(again.Music->value, 40.0f);
    // Playing in the background is the same choice as not muting on focus loss, so the "off" box
    // is the ticked one.
    EXPECT_EQ(again.muteOff->texture, again.Checked);
    EXPECT_FLOAT_EQ(Mixer::Group(Mixer::kMusic)->EffectiveVolume(), 0.4f);
}

TEST_F(PlayerOptionsTest, FrameCapAndVsyncChoicesReachTheWindowLayer) {
    DisplayOptions& display = Open<DisplayOptions>(content::BuildDisplayScreen);
    struct Case {
        int index;
        int cap;
    };
    // The order matters for the last entry: index 7 is no choice, and the cap remains at the 60
    // that index 1 has just set.
    for (const Case c : {Case{0, 30}, Case{2, 120}, Case{3, 0}, Case{1, 60}, Case{7, 60}}) {
        display.ChooseFrameCap(c.index);
        EXPECT_EQ(Application::FrameCap(), c.cap) << c.index;
        EXPECT_EQ(Prefs::GetInt(PlayerSettings::kFrameCapKey), c.cap) << c.index;
    }
    display.ChooseFrameCap(0);
    display.VsyncOff();
    EXPECT_FALSE(Application::Vsync());
    // A hand-edited cap that is no choice reads as the default.
    Prefs::SetInt(PlayerSettings::kFrameCapKey, 45);
    EXPECT_EQ(PlayerSettings::FrameCap(), 60);
    // A valid choice replaces the 45 before the restart, so that the first box has something to
    // show.
    Prefs::SetInt(PlayerSettings::kFrameCapKey, 30);
    Restart();
    DisplayOptions& again = Open<DisplayOptions>(content::BuildDisplayScreen);
    // The boxes use the same index as ChooseFrameCap: 0 for 30 and 1 for 60.
    EXPECT_EQ(again.capBoxes[0]->texture, again.Checked);
    EXPECT_EQ(again.capBoxes[1]->texture, again.Unchecked);
    EXPECT_EQ(again.vsyncOff->texture, again.Checked);
}

TEST_F(PlayerOptionsTest, AccessibilityChoicesAreStoredAndShown) {
    AccessOptions& access = Open<AccessOptions>(content::BuildAccessScreen);
    access.CaptionsOn();
    // Index 3 is Tritan. The refused index 9 must leave it in place, both now and on the reopened
    // screen.
    access.ChooseScheme(3);
    access.ChooseScheme(9);  // no such scheme: ignored
    access.CrouchToggle();
    access.ScopeToggle();
    EXPECT_TRUE(Captions::Enabled());
    EXPECT_EQ(PlayerSettings::Scheme(), ColourScheme::Tritan);
    // The crouch choice is visible as a property of its key, which is C while the default bindings
    // are in force.
    EXPECT_TRUE(Input::IsToggle(KeyCode::kC));
    EXPECT_TRUE(HoldToggle::ScopeToggles());
    Restart();
    AccessOptions& again = Open<AccessOptions>(content::BuildAccessScreen);
    EXPECT_EQ(again.captionsOn->texture, again.Checked);
    EXPECT_EQ(again.schemeBoxes[3]->texture, again.Checked);
    EXPECT_EQ(again.crouchToggle->texture, again.Checked);
    EXPECT_EQ(again.scopeHold->texture, again.Unchecked);
    // Going back to hold must clear the toggle at once, without a frame in between.
    again.CrouchHold();
    EXPECT_FALSE(Input::IsToggle(KeyCode::kC));
}

TEST_F(PlayerOptionsTest, PauseChoiceIsOnByDefaultAndStoredAtOnce) {
    AccessOptions& access = Open<AccessOptions>(content::BuildAccessScreen);
    EXPECT_EQ(access.pauseStops->texture, access.Checked);
    EXPECT_EQ(access.pauseShowsMenu->texture, access.Unchecked);
    access.PauseOnlyShowsTheMenu();
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(PlayerSettings::kPauseStopsTheGameKey, -1), 0);
    Restart();
    AccessOptions& again = Open<AccessOptions>(content::BuildAccessScreen);
    EXPECT_EQ(again.pauseShowsMenu->texture, again.Checked);
    again.PauseStopsTheGame();
    EXPECT_EQ(Prefs::GetInt(PlayerSettings::kPauseStopsTheGameKey, -1), 1);
    EXPECT_EQ(again.pauseStops->texture, again.Checked);
}

TEST_F(PlayerOptionsTest, RemapScreenListensSwapsSaysSoAndResets) {
    RemapOptions& remap = Open<RemapOptions>(content::BuildRemapScreen);
    // The screen addresses its rows by position in the action list, so the tests look that
    // position up by name. A result of -1 means there is no such action and cannot be used as a
    // row.
    const auto index = [](std::string_view name) {
        const auto& a = InputBindings::Actions();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].name == name) return static_cast<int>(i);
        return -1;
    };
    const int jump = index("Jump");
    const int crouch = index("Crouch / slide");
    // Listening spans several frames: an offered input is taken up by the screen in the next
    // frame, which is why a Run(1) follows each offer.
    remap.ListenKey(jump);
    EXPECT_TRUE(InputBindings::Capturing());
    InputBindings::Offer(BindingDevice::Gamepad, KeyCode::kNone, PadInput::X);  // wrong device: still listening
    Run(1);
    EXPECT_TRUE(remap.listening());
    // C belongs to crouch at this point, so the two actions trade keys: Jump gets C and crouch
    // receives Jump's old Space. Neither is left without a key.
    InputBindings::Offer(BindingDevice::KeyboardMouse, KeyCode::kC, PadInput::None);
    Run(1);
    EXPECT_FALSE(remap.listening());
    EXPECT_EQ(remap.keyCells[static_cast<std::size_t>(jump)]->text, "C");
    EXPECT_EQ(remap.keyCells[static_cast<std::size_t>(crouch)]->text, "Space");
    EXPECT_EQ(remap.status->text, "Jump: C - it was Crouch / slide's, which now has Space");
    EXPECT_EQ(Prefs::GetString(controls::KeyPref("Jump")), "C");

    // Escape cancels; a second choice while listening (touch) cancels too.
    remap.ListenPad(jump);
    // Escape comes from the keyboard while the screen waits for a gamepad, yet it still cancels,
    // and the pad binding stays as it was.
    InputBindings::Offer(BindingDevice::KeyboardMouse, KeyCode::kEscape, PadInput::None);
    Run(1);
    EXPECT_FALSE(remap.listening());
    EXPECT_EQ(InputBindings::Find("Jump")->pad, PadInput::A);
    // The second call ends the capture directly; no frame is needed before checking.
    remap.ListenPad(jump);
    remap.ListenPad(jump);
    EXPECT_FALSE(InputBindings::Capturing());

    Restart();
    RemapOptions& again = Open<RemapOptions>(content::BuildRemapScreen);
    EXPECT_EQ(again.keyCells[static_cast<std::size_t>(jump)]->text, "C");
    again.ResetDefaults();
    EXPECT_EQ(again.keyCells[static_cast<std::size_t>(jump)]->text, "Space");
    // Resetting removes the stored keys instead of writing the defaults into them.
    EXPECT_FALSE(Prefs::HasKey(controls::KeyPref("Crouch / slide")));
}

}  // namespace
}  // namespace vl::testing
