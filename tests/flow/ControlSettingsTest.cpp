/*
 * Drives the settings screen on a small hand-built canvas and checks both what reaches the
 * preference store and what is applied back to the controls. The fixture wires controls, number
 * fields and sliders to one Settings component; the tests then open it, select and move controls
 * through virtual input, and save, load or reset. A layout is stored as one string beside a
 * factory copy, and the two sensitivities as floats. Held input takes effect as frames run, so it
 * is followed by Run, while direct calls are checked at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "flow/Settings.h"
#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace vl::testing {
namespace {

// Screen must be called before a test touches the controls, since the pointers to them are null
// until then.
class ControlSettings : public SettingsTest {
protected:
    // A canvas of 1920 x 1080 units with three controls anchored at its centre.
    Settings& Screen(bool menu) {
        Entity& root = engine.scene().CreateEntity("Canvas");
        // The canvas stays inactive until all references below are set, so that Settings does not
        // start up half wired.
        root.SetActive(false);
        root.Add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
        root.Add<RectTransform>();
        const char* names[] = {"JoystickMove", "Jump", "Slide"};
        const Vector2 at[] = {{-500.0f, -300.0f}, {400.0f, -250.0f}, {600.0f, -100.0f}};
        for (int i = 0; i < 3; ++i) {
            Entity& e = engine.scene().CreateEntity(names[i], &root.transform());
            auto& rt = e.Add<RectTransform>();
            rt.anchoredPosition = at[i];
            controls[i] = &rt;
        }
        Entity& frame = engine.scene().CreateEntity("Selection", &root.transform());
        Settings& s = root.Add<Settings>();
        s.Menu = menu;
        s.UI = {controls[0], controls[1], controls[2]};
        s.JoystickMove = controls[0];
        s.Jump = controls[1];
        s.Slide = controls[2];
        s.SelectionUI = &frame.Add<RectTransform>();
        Entity& fields = engine.scene().CreateEntity("Fields", &root.transform());
        s.xSens = &engine.scene().CreateEntity("x", &fields.transform()).Add<InputField>();
        s.ySens = &engine.scene().CreateEntity("y", &fields.transform()).Add<InputField>();
        // Both sliders report to the same SlideSens operation, so moving one runs code that also
        // has the other's value within reach.
        for (Ref<Slider>* slider : {&s.xSensSlider, &s.ySensSlider}) {
            Slider& made = engine.scene().CreateEntity("slider", &fields.transform()).Add<Slider>();
            made.onValueChanged = OperationBinding::To(s, "SlideSens");
            *slider = made;
        }
        root.SetActive(true);
        // Replaces the 1280 x 720 of the base fixture. At constant pixel size the canvas then
        // reaches 960 units sideways and 540 up and down from its centre, which holds all three
        // controls.
        Application::SetScreenSize(1920, 1080);
        return s;
    }
    // The second frame sees the key released, so that calling this again counts as a new press and
    // not as one long hold.
    void Press(int key) {
        Input::SetVirtualKey(key, true);
        Run(1);
        Input::SetVirtualKey(key, false);
        Run(1);
    }

    RectTransform* controls[3] = {};
};

// Three numbers a control, x;y;scale, in the order joystick, jump, slide: the placements Screen
// gives them, at scale 1.
constexpr const char* kFactory = "-500;-300;1;400;-250;1;600;-100;1;";

TEST_F(ControlSettings, FirstOpeningCapturesTheFactoryLayoutAndSensitivity) {
    Settings& s = Screen(true);
    s.UpdateHUD();
    EXPECT_EQ(Prefs::GetString(keys::DefaultHUD), kFactory);
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), kFactory);
    EXPECT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
    EXPECT_EQ(Prefs::GetFloat(keys::SensY), 3.0f);
    EXPECT_EQ(s.xSens->text, "3");

    // A later opening keeps both: the factory layout is captured once per store lifetime.
    controls[0]->anchoredPosition = {0.0f, 0.0f};
    // The stored layout differs from both the factory one and the current position, so the check
    // below shows that opening applies the store and does not capture the screen again.
    Prefs::SetString(keys::HUDLayout, "1;2;1;3;4;1;5;6;1;");
    s.UpdateHUD();
    EXPECT_EQ(Prefs::GetString(keys::DefaultHUD), kFactory);
    EXPECT_EQ(controls[0]->anchoredPosition, (Vector2{1.0f, 2.0f}));
}

TEST_F(ControlSettings, JoystickMovesAndRAndEScaleOnlyTheSelectedControl) {
    Settings& s = Screen(true);
    s.MoveSpeed = 5.0f;
    s.UpdateHUD();
    Run(1);
    Input::SetVirtualAxis("Horizontal", 1.0f);
    Run(2);  // nothing selected: nothing moves
    EXPECT_EQ(controls[1]->anchoredPosition, (Vector2{400.0f, -250.0f}));
    s.PressedJump();
    Input::SetVirtualAxis("Vertical", -1.0f);
    // The horizontal axis is still held at 1, so three frames at speed 5 add 15 to x and take 15
    // from y: 400 becomes 415 and -250 becomes -265.
    Run(3);
    Input::SetVirtualAxis("Horizontal", 0.0f);
    Input::SetVirtualAxis("Vertical", 0.0f);
    EXPECT_EQ(controls[1]->anchoredPosition, (Vector2{415.0f, -265.0f}));  // per frame, not per second
    // Each press adds 0.1, so five take the scale from 1 to 1.5.
    for (int i = 0; i < 5; ++i) Press(Settings::kGrowKey);
    EXPECT_NEAR(controls[1]->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(controls[1]->transform().localScale().y, 1.5f, 1e-4f);
    // Applying the layout on opening set the depth scale to 0; the steps add to it all the same.
    EXPECT_NEAR(controls[1]->transform().localScale().z, 0.5f, 1e-4f);
    EXPECT_EQ(controls[0]->transform().localScale().x, 1.0f);
    s.SaveHUD();
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), "-500;-300;1;415;-265;1.5;600;-100;1;");

    // Scale is put back to 1 first, so that the 1.5 seen after loading can only come from the
    // store. Loading also sets depth to 0 again.
    controls[1]->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    s.LoadHUD();
    EXPECT_EQ(controls[1]->transform().localScale(), (Vector3{1.5f, 1.5f, 0.0f}));

    // Shrinking stops at the smallest scale instead of hiding or mirroring the control.
    for (int i = 0; i < 30; ++i) Press(Settings::kShrinkKey);
    EXPECT_NEAR(controls[1]->transform().localScale().x, Settings::kMinScale, 1e-4f);
}

TEST_F(ControlSettings, EditsArePersistedOnlyBySave) {
    Settings& s = Screen(true);
    s.UpdateHUD();
    s.PressedSlide();
    Input::SetVirtualAxis("Horizontal", 1.0f);
    Run(2);
    Input::SetVirtualAxis("Horizontal", 0.0f);
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), kFactory);  // left without saving

    s.SaveHUD();
    const std::string moved = Prefs::GetString(keys::HUDLayout);
    EXPECT_NE(moved, kFactory);
    // Reset takes the placement from the factory copy and leaves the saved layout alone until the
    // next save.
    s.ResetHud();
    EXPECT_EQ(controls[2]->anchoredPosition, (Vector2{600.0f, -100.0f}));
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), moved);  // reset alone stores nothing
    s.SaveHUD();
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), kFactory);
}

TEST_F(ControlSettings, StoredLayoutsAreAppliedAsFarAsTheyGoOrReplacedWhenUnusable) {
    struct Case {
        const char* layout;
        Vector2 first, third;
        bool warns;
    };
    // Whole triples may be missing at the end, and those controls stay where they are. One
    // unusable triple rejects the entire string: in the truncated row the first control's 1;2;1 is
    // fine, yet it too ends at the factory place.
    const Case cases[] = {
        {"10;20;1;30;40;1;", {10.0f, 20.0f}, {600.0f, -100.0f}, false},   // two controls only
        {"", {-500.0f, -300.0f}, {600.0f, -100.0f}, false},
        {"abc;20;1;", {0.0f, 20.0f}, {600.0f, -100.0f}, false},           // unparsable reads 0
        {"nan;0;1;1;1;1;1;1;1;", {-500.0f, -300.0f}, {600.0f, -100.0f}, true},
        {"5000;0;1;", {-500.0f, -300.0f}, {600.0f, -100.0f}, true},       // off screen
        {"0;0;0;", {-500.0f, -300.0f}, {600.0f, -100.0f}, true},          // vanished
        {"0;0;-1;", {-500.0f, -300.0f}, {600.0f, -100.0f}, true},         // mirrored
        {"1;2;1;3;4;", {-500.0f, -300.0f}, {600.0f, -100.0f}, true},      // truncated: a scale of 0
    };
    Settings& s = Screen(true);
    s.UpdateHUD();
    for (const Case& c : cases) {
        // No row expects this spot, so a control found at its factory place was really put back
        // there.
        controls[0]->anchoredPosition = {-1.0f, -1.0f};
        s.ResetHud();  // back to the factory placement
        Prefs::SetString(keys::HUDLayout, c.layout);
        // Capture starts after the reset, so that just the lines logged by LoadHUD are counted,
        // and starts afresh for each row.
        LogCapture log;
        s.LoadHUD();
        EXPECT_EQ(controls[0]->anchoredPosition, c.first) << c.layout;
        EXPECT_EQ(controls[2]->anchoredPosition, c.third) << c.layout;
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << c.layout;
    }
}

TEST_F(ControlSettings, TypedSensitivityIsStoredAndUnparsableTextBecomesZeroUntilReopened) {
    struct Case {
        const char* typed;
        float stored;
    };
    // 1e40 is too large for a float and, like nan, is stored as 0 so that no infinite or undefined
    // sensitivity is kept.
    const Case cases[] = {{"5", 5.0f}, {"2.5", 2.5f}, {"abc", 0.0f}, {"", 0.0f}, {"nan", 0.0f}, {"1e40", 0.0f}};
    Settings& s = Screen(true);
    for (const Case& c : cases) {
        s.xSens->text = c.typed;
        // The other field stays valid throughout, which shows that bad text in one does not spoil
        // its neighbour.
        s.ySens->text = "7";
        s.ChangeSens();
        EXPECT_EQ(Prefs::GetFloat(keys::SensX), c.stored) << c.typed;
        EXPECT_EQ(Prefs::GetFloat(keys::SensY), 7.0f);
    }
    // The last row left x at 0, which reopening treats as unset; y holds 7 and is kept.
    s.UpdateSens();  // the next opening replaces the 0 by 3
    EXPECT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
    EXPECT_EQ(s.ySens->text, "7");
}

TEST_F(ControlSettings, SlidersStoreTenthsTheNumbersFollowAndTypedValuesMoveThem) {
    Settings& s = Screen(true);
    s.UpdateHUD();
    EXPECT_FLOAT_EQ(s.xSensSlider->value, 3.0f);
    // Rounded to tenths, 5.04 becomes 5.0, and the field shows it without a trailing zero.
    s.xSensSlider->SetValue(5.04f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensX), 5.0f);
    EXPECT_EQ(s.xSens->text, "5");
    s.ySensSlider->SetValue(99.0f);  // past the end: the slider's top
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensY), Settings::kMaxSliderSensitivity);
    EXPECT_EQ(s.ySens->text, "10");

    // A number typed beyond the span is kept when the other slider moves.
    s.xSens->text = "25";
    // The store takes 25 while the slider can only rest at its top, 10. The slider's position is
    // therefore no longer the stored value, and moving the y slider must not write that 10 over
    // the 25.
    s.ChangeSens();
    EXPECT_FLOAT_EQ(s.xSensSlider->value, Settings::kMaxSliderSensitivity);
    s.ySensSlider->SetValue(1.26f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensX), 25.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::SensY), 1.3f);
    EXPECT_EQ(s.xSens->text, "25");
    EXPECT_EQ(s.ySens->text, "1.3");
}

TEST_F(ControlSettings, PlayRoleAppliesTheLayoutAndMovesMarkersOneFrameLater) {
    // Stored before the screen exists, because in this role the layout is applied on start-up
    // without a call to UpdateHUD.
    Prefs::SetString(keys::HUDLayout, "-400;-200;1;300;-200;1.5;500;-300;1;");
    Entity& controlsRoot = engine.scene().CreateEntity("Controls");
    InitialPositionMarker* jump = &engine.scene().CreateEntity("JumpMarker", &controlsRoot.transform()).Add<InitialPositionMarker>();
    // The name contains both Jump and Slide, so this marker matches two controls and ends on the
    // later one.
    InitialPositionMarker* both = &engine.scene().CreateEntity("JumpSlideMarker", &controlsRoot.transform()).Add<InitialPositionMarker>();
    Entity& hidden = engine.scene().CreateEntity("SlideMarkerOff", &controlsRoot.transform());
    InitialPositionMarker* off = &hidden.Add<InitialPositionMarker>();
    hidden.SetActive(false);
    Settings& s = Screen(false);
    // Set after Screen has activated the canvas but before the first frame runs, which is early
    // enough for the markers to be found.
    s.ControlsRoot = &controlsRoot;
    Run(1);
    EXPECT_EQ(controls[1]->anchoredPosition, (Vector2{300.0f, -200.0f}));
    EXPECT_EQ(controls[1]->transform().localScale(), (Vector3{1.5f, 1.5f, 0.0f}));
    // Lays the canvas out now, so that the controls' world positions reflect the loaded layout
    // before the markers take them over.
    controls[0]->entity().Get<RectTransform>()->canvas()->Layout();
    Run(2);
    EXPECT_EQ(s.r.size(), 2u);
    const Vector3 jumpAt = controls[1]->transform().position();
    const Vector3 slideAt = controls[2]->transform().position();
    EXPECT_EQ(jump->transform().position(), jumpAt);
    EXPECT_EQ(both->transform().position(), slideAt);  // the last match wins
    // This marker's name matches Slide as well, but its entity is inactive, so it is passed over
    // and stays put.
    EXPECT_NE(off->transform().position(), slideAt);
}

}  // namespace
}  // namespace vl::testing
