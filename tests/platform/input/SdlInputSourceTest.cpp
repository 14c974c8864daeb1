/*
 * Feeds hand-built SDL events to an SdlInputSource and checks what the static Input class reports
 * afterwards. The fixture's helpers build one event each, hand it to the source with an 800 by 600
 * window, and expect it to be accepted. The tests then call Input::Update and only after that
 * query Input, so the order is events, update, query. Input's state is shared by the whole
 * process, which is why it is reset around each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"

namespace vl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// GoogleTest builds a new fixture object for each test, so the source starts fresh without help;
// the static Input does not, hence the resets on both sides.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The value must fit a signed 16-bit integer, since the cast would otherwise change it. A true
    // result from Handle means the source recognised the event.
    void Axis(int axis, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value);
        EXPECT_TRUE(source.Handle(e, 800, 600));
    }
    void Button(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        EXPECT_TRUE(source.Handle(e, 800, 600));
    }
    // A repeat is a key-down event sent again while the key stays held, which SDL marks in the
    // repeat field.
    void KeyEvent(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        EXPECT_TRUE(source.Handle(e, 800, 600));
    }

    SdlInputSource source;
};

TEST_F(SdlInputSourceTest, ControllerButtonsEmitTheGameKeyCodes) {
    struct Case {
        int button;
        int code;
    };
    // 32 and 27 are also what MapKey gives for space and escape in the keyboard test, so A and
    // Start act as those keys.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 32},  {SDL_CONTROLLER_BUTTON_B, 99},
        {SDL_CONTROLLER_BUTTON_X, 114}, {SDL_CONTROLLER_BUTTON_Y, 101},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 102}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 113},
        {SDL_CONTROLLER_BUTTON_BACK, 122}, {SDL_CONTROLLER_BUTTON_START, 27},
    };
    for (const Case& c : cases) {
        Button(c.button, true);
        // Press and release need an update each: KeyDown and KeyUp report changes, and both events
        // in one frame could not be told apart here.
        Input::Update(kDt);
        EXPECT_TRUE(Input::KeyDown(c.code)) << c.code;
        Button(c.button, false);
        Input::Update(kDt);
        EXPECT_TRUE(Input::KeyUp(c.code)) << c.code;
    }
    Button(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
    Input::Update(kDt);
    EXPECT_TRUE(Input::ButtonDown("Fire1"));
}

TEST_F(SdlInputSourceTest, SticksDriveMovementAndLookAxes) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's stick Y axis grows downwards, so the sign has to be flipped for a forward push to read
    // +1 on Vertical.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    Input::Update(kDt);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::Axis("Vertical"), 1.0f);
    // The right stick's X feeds two axis names, and both must follow it.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), -1.0f);
    EXPECT_FLOAT_EQ(Input::Axis("Horizontal1"), -1.0f);
    // Inside the dead zone a resting stick reads 0.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // 3000 / 32767 is about 0.09, small enough to count as a stick at rest.
    Input::Update(kDt);
    EXPECT_EQ(Input::AxisRaw("Horizontal"), 0.0f);
    // Half-way past the dead zone reads half.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<int>(32767 * 0.6f));
    // With a dead zone of 0.2 and the rest rescaled to 0..1, 0.6 becomes (0.6 - 0.2) / (1 - 0.2) =
    // 0.5. Without rescaling the axis would jump at the edge of the zone.
    Input::Update(kDt);
    EXPECT_NEAR(Input::AxisRaw("Horizontal"), 0.5f, 1e-3f);
}

TEST_F(SdlInputSourceTest, TriggersPressWithHysteresis) {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);  // 0.61
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyDown(103));
    // Releasing needs a lower value than pressing, so a trigger hovering near one threshold does
    // not flicker. The last value, 5000, is about 0.15 and does release it.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 13000);  // 0.40: still held
    Input::Update(kDt);
    EXPECT_TRUE(Input::Key(103));
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5000);
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyUp(103));
    // The left trigger shares code 102 with the left shoulder button.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyDown(102));
}

TEST_F(SdlInputSourceTest, KeyboardMapsCodesAndIgnoresRepeats) {
    KeyEvent(SDLK_a, true);
    KeyEvent(SDLK_LEFT, true);
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyDown('a'));
    EXPECT_TRUE(Input::KeyDown(KeyCode::kLeftArrow));
    // Two keys are held, yet the axis stays at -1.
    EXPECT_EQ(Input::AxisRaw("Horizontal"), -1.0f);
    // The repeat must not count as a new press, so KeyDown turns false while Key stays true.
    KeyEvent(SDLK_a, true, true);
    Input::Update(kDt);
    EXPECT_FALSE(Input::KeyDown('a'));
    EXPECT_TRUE(Input::Key('a'));
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_ESCAPE), 27);
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_SPACE), 32);
}

TEST_F(SdlInputSourceTest, WheelAndPageKeysReachTheInput) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    EXPECT_TRUE(source.Handle(e, 800, 600));
    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling reports the other sign
    EXPECT_TRUE(source.Handle(e, 800, 600));
    KeyEvent(SDLK_PAGEDOWN, true);
    Input::Update(kDt);
    // Both wheel events fall in the same frame and add up: 1 from the first and -2 from the
    // flipped one give -1.
    EXPECT_FLOAT_EQ(Input::Wheel(), -1.0f);
    EXPECT_TRUE(Input::KeyDown(KeyCode::kPageDown));
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_PAGEUP), KeyCode::kPageUp);
}

TEST_F(SdlInputSourceTest, RemovedControllerReleasesEverything) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Input::Update(kDt);
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // No event announced a controller with this id beforehand, and the held button and stick must
    // still be let go. Otherwise they would stay active with no device left to release them.
    e.cdevice.which = 12345;
    source.Handle(e, 800, 600);
    Input::Update(kDt);
    EXPECT_TRUE(Input::KeyUp(32));
    EXPECT_EQ(Input::AxisRaw("Horizontal"), 0.0f);
}

TEST_F(SdlInputSourceTest, FingersArriveAsTouchesInBottomLeftPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    source.Handle(e, 800, 600);
    Input::Update(kDt);
    // ASSERT stops the test here if there is no touch, so the lines below never index an empty
    // list.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].fingerId, 7);
    // SDL gives finger positions as fractions from the top left: x is 0.25 * 800 = 200, and y is
    // flipped to (1 - 0.25) * 600 = 450.
    EXPECT_EQ(Input::Touches()[0].position, Vector2(200.0f, 450.0f));
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
}

}  // namespace
}  // namespace vl
