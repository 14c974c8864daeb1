// Remapping in the device layer: a rebound key, button or stick drives the same code the default one
// did, the old input no longer does, and the controls screen can listen for the next input.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/SdlInputSource.h"

namespace vl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Builds one action whose emitted code is also its default key. Game code goes on asking for that
// code after a rebind; only the physical input that produces it changes.
ActionBinding Action(const char* name, int code, PadInput pad, StickRole stick = StickRole::None) {
    ActionBinding a;
    a.name = name;
    a.code = code;
    a.defaultKey = code;
    a.defaultPad = pad;
    a.stick = stick;
    // An action with a stick role has no key of its own here (its code is kNone), so its key is
    // marked as fixed.
    a.keyFixed = stick != StickRole::None;
    return a;
}

// Feeds hand-made SDL events to the source, so no window or controller is needed. Input and
// InputBindings hold static state, which is why both are cleared before and after a test;
// otherwise one test's bindings or held keys would leak into the next.
class InputBindingsTest : public ::testing::Test {
protected:
    InputBindingsTest() {
        Input::Reset();
        InputBindings::Clear();
        InputBindings::Define(Action("Jump", KeyCode::kSpace, PadInput::A));
        InputBindings::Define(Action("Crouch", KeyCode::kC, PadInput::B));
        InputBindings::Define(Action("Reload", KeyCode::kR, PadInput::X));
        InputBindings::Define(Action("Secondary", KeyCode::kF, PadInput::LeftTrigger));
        InputBindings::Define(Action("Move", KeyCode::kNone, PadInput::LeftStick, StickRole::Move));
        InputBindings::Define(Action("Look", KeyCode::kNone, PadInput::RightStick, StickRole::Look));
    }
    ~InputBindingsTest() override {
        InputBindings::Clear();
        Input::Reset();
    }

    // Fed events show up in key states and edges only after an update, so the tests run a frame
    // between feeding and checking.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Input::Update(kDt);
    }
    void KeyEvent(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        source.Handle(e, 800, 600);
    }
    void PadEvent(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        source.Handle(e, 800, 600);
    }

    SdlInputSource source;
};

TEST_F(InputBindingsTest, AReboundKeyDrivesTheSameGameCodeAndTheOldKeyNoLonger) {
    // From here the physical x key reports as kC: c gives nothing, and x is no longer seen under
    // its own code.
    ASSERT_TRUE(InputBindings::BindKey("Crouch", 'x'));
    KeyEvent(SDLK_c, true);
    Run(1);
    EXPECT_FALSE(Input::Key(KeyCode::kC));
    KeyEvent(SDLK_c, false);
    KeyEvent(SDLK_x, true);
    Run(1);
    EXPECT_TRUE(Input::KeyDown(KeyCode::kC));
    EXPECT_FALSE(Input::Key('x'));
    // Rebinding while held: the release still reaches the code the press emitted.
    ASSERT_TRUE(InputBindings::BindKey("Crouch", 'v'));
    KeyEvent(SDLK_x, false);
    Run(1);
    EXPECT_TRUE(Input::KeyUp(KeyCode::kC));

    // Keys no action uses pass through unchanged (menu keys, arrows).
    KeyEvent(SDLK_RETURN, true);
    Run(1);
    EXPECT_TRUE(Input::KeyDown(KeyCode::kReturn));
    KeyEvent(SDLK_RETURN, false);

    // The pad: Jump moved to X; A no longer jumps, and both shoulders keep their defaults until rebound.
    ASSERT_TRUE(InputBindings::BindPad("Jump", PadInput::X));
    PadEvent(SDL_CONTROLLER_BUTTON_A, true);
    Run(1);
    EXPECT_FALSE(Input::Key(KeyCode::kSpace));
    EXPECT_TRUE(Input::Key(KeyCode::kR)) << "Reload took A in the swap";
    PadEvent(SDL_CONTROLLER_BUTTON_A, false);
    PadEvent(SDL_CONTROLLER_BUTTON_X, true);
    Run(1);
    EXPECT_TRUE(Input::KeyDown(KeyCode::kSpace));
    PadEvent(SDL_CONTROLLER_BUTTON_X, false);
    // Secondary's default is the left trigger, yet the left shoulder button drives it too. Once
    // Secondary moves to DpadUp the shoulder loses it as well.
    PadEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Run(1);
    EXPECT_TRUE(Input::Key(KeyCode::kF));
    PadEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    ASSERT_TRUE(InputBindings::BindPad("Secondary", PadInput::DpadUp));
    PadEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Run(1);
    EXPECT_FALSE(Input::Key(KeyCode::kF));
}

TEST_F(InputBindingsTest, SwappedSticksMoveWithTheRightAndLookWithTheLeft) {
    // Taking the left stick for Look hands the right one to Move, so a single call swaps both.
    ASSERT_TRUE(InputBindings::BindPad("Look", PadInput::LeftStick));
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = 32767;
    source.Handle(e, 800, 600);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL reports a stick pushed up as negative, while "Mouse Y" reads +1 for it, so the sign is
    // turned over on the way.
    e.caxis.value = -32767;
    source.Handle(e, 800, 600);
    Run(1);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Mouse Y"), 1.0f);
    // The other two axes must stay at 0; a value here would mean that a stick drives its old role
    // as well as the new one.
    EXPECT_FLOAT_EQ(Input::AxisRaw("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Vertical"), 0.0f);
}

TEST_F(InputBindingsTest, ListeningTakesTheNextInputInsteadOfFeedingIt) {
    InputBindings::BeginCapture();
    KeyEvent(SDLK_k, true);
    Run(1);
    EXPECT_FALSE(Input::Key('k'));
    // Taking the captured input hands it out once: a second call returns nothing, and listening
    // has ended by then.
    const auto captured = InputBindings::TakeCaptured();
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->device, BindingDevice::KeyboardMouse);
    EXPECT_EQ(captured->key, 'k');
    EXPECT_FALSE(InputBindings::Capturing());
    EXPECT_FALSE(InputBindings::TakeCaptured().has_value());
    KeyEvent(SDLK_k, false);  // the release of a captured press emits nothing
    Run(1);
    EXPECT_FALSE(Input::KeyUp('k'));
}

}  // namespace
}  // namespace vl
