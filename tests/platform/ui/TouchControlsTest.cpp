/*
 * Drives the on-screen stick, look area and buttons with scripted fingers and reads the outcome
 * back as the axes and keys of Input. Most tests go through Step, which routes one frame of
 * pointer samples to the controls and then lets Input fold in what they sent. A finger belongs to
 * the control it landed on until it lifts, wherever it moves in between. Input and
 * OnScreenControls are static, so the fixture resets them around the tests. The last test starts
 * from raw touches fed to Input, where the order of the two updates is reversed.
 */
#include "UiFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"

namespace vl::test {
namespace {

constexpr int kFire = 103;
constexpr int kJump = KeyCode::kSpace;

// A play screen: the stick bottom left, a look area over the right half with the fire and jump
// buttons on top of it.
class TouchControls : public UiTest {
protected:
    // The base call comes first because it sets the screen size. The look area is made before the
    // two buttons: later siblings lie on top, so a press on a button inside the area reaches the
    // button.
    void SetUp() override {
        UiTest::SetUp();
        Input::Reset();
        OnScreenControls::ResetSink();
        OnScreenControls::SetVisible(true);
        canvas = &MakeCanvas();
        // The 200 px square at (50, 50) puts the stick's centre at (150, 150), the point the tests
        // below measure from.
        stick = &MakeElement(*canvas, "JoystickMove", {50, 50}, {200, 200}).Add<OnScreenJoystick>();
        stick->radius = 80;
        stick->deadZone = 0.1f;
        look = &MakeElement(*canvas, "Look", {400, 0}, {400, 600}).Add<OnScreenLookArea>();
        look->sensitivity = 0.5f;
        fire = &MakeElement(*canvas, "Attack1", {600, 100}, {100, 100}).Add<OnScreenButton>();
        fire->keyCode = kFire;
        jump = &MakeElement(*canvas, "Jump", {600, 300}, {100, 100}).Add<OnScreenButton>();
        jump->keyCode = kJump;
    }
    // Runs after a failed assertion too, so a test that hid the controls or left a key down does
    // not affect the next one.
    void TearDown() override {
        OnScreenControls::SetVisible(true);
        Input::Reset();
    }

    // One frame: the fingers are routed, then the input layer folds what the controls sent.
    void Step(std::vector<PointerSample> fingers) {
        Frame(std::move(fingers));
        Input::Update(1.0f / 60.0f);
    }
    static float H() { return Input::AxisRaw("Horizontal"); }
    static float V() { return Input::AxisRaw("Vertical"); }

    Canvas* canvas = nullptr;
    OnScreenJoystick* stick = nullptr;
    OnScreenLookArea* look = nullptr;
    OnScreenButton* fire = nullptr;
    OnScreenButton* jump = nullptr;
};

constexpr auto kBegan = PointerPhase::Began;
constexpr auto kMoved = PointerPhase::Moved;
constexpr auto kEnded = PointerPhase::Ended;

TEST_F(TouchControls, StickDrivesTheMovementAxesWithADeadZone) {
    struct Case {
        Vector2 at;
        float h, v;
    };
    // Centre (150, 150), full deflection at 80 px; the 10 % dead zone is rescaled away.
    const Case cases[] = {
        {{150, 150}, 0.0f, 0.0f},   {{156, 150}, 0.0f, 0.0f},  {{230, 150}, 1.0f, 0.0f},
        {{150, 190}, 0.0f, 4.0f / 9.0f}, {{150, -400}, 0.0f, -1.0f}, {{70, 150}, -1.0f, 0.0f},
    };
    Step({{1, {150, 150}, kBegan}});
    for (const Case& c : cases) {
        Step({{1, c.at, kMoved}});
        EXPECT_NEAR(H(), c.h, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(V(), c.v, 1e-4f) << c.at.x << "," << c.at.y;
    }
    Step({{1, {230, 150}, kMoved}});
    EXPECT_NEAR(stick->thumbPosition().x, 230.0f, 1e-3f);
    // Lifting at full deflection must bring the axes back to zero; otherwise the player would keep
    // walking.
    Step({{1, {230, 150}, kEnded}});
    EXPECT_EQ(H(), 0.0f);
    EXPECT_EQ(V(), 0.0f);
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(TouchControls, SecondFingerNeverStealsOrRecentresTheStick) {
    for (JoystickMode mode : {JoystickMode::Fixed, JoystickMode::Dynamic}) {
        stick->mode = mode;
        Step({{1, {150, 150}, kBegan}});
        // Taken after the press, since a dynamic stick moves its base to the landing point. Here
        // that is (150, 150) in both modes.
        const Vector2 base = stick->baseCenter();
        Step({{1, {230, 150}, kMoved}});
        // (100, 100) is inside the stick's own rectangle, so the second finger would take the
        // stick if it were free.
        Step({{1, {230, 150}, kMoved}, {2, {100, 100}, kBegan}});
        Step({{1, {230, 150}, kMoved}, {2, {100, 230}, kMoved}});
        EXPECT_EQ(stick->heldBy(), 1);
        EXPECT_EQ(stick->baseCenter(), base);
        EXPECT_NEAR(H(), 1.0f, 1e-4f);
        EXPECT_NEAR(V(), 0.0f, 1e-4f);
        // When the owner lifts, the other finger does not pick the stick up.
        Step({{1, {230, 150}, kEnded}, {2, {100, 230}, kMoved}});
        Step({{2, {150, 230}, kMoved}});
        EXPECT_FALSE(stick->isHeld());
        EXPECT_EQ(H(), 0.0f);
        EXPECT_EQ(V(), 0.0f);
        // Lifts the leftover finger so that the second mode starts with none down.
        Step({{2, {150, 230}, kEnded}});
    }
}

TEST_F(TouchControls, DynamicStickRecentresWhereTheThumbLandsAndReturnsToItsMarker) {
    RectTransform& area = *stick->rectTransform();
    area.anchoredPosition = {0, 0};
    area.sizeDelta = {400, 600};
    stick->mode = JoystickMode::Dynamic;
    Entity& markerEntity = MakeElement(*canvas, "JoystickMoveMarker", {150, 150}, {0, 0});
    stick->marker = Ref<InitialPositionMarker>(markerEntity.Add<InitialPositionMarker>());
    // A frame without fingers lets the stick settle on its marker. The resting base is then (150,
    // 150) and not (200, 300), the centre of the enlarged area.
    Step({});
    EXPECT_EQ(stick->baseCenter(), (Vector2{150, 150}));

    Step({{4, {300, 400}, kBegan}});
    EXPECT_EQ(stick->baseCenter(), (Vector2{300, 400}));
    EXPECT_EQ(H(), 0.0f) << "landing is the centre, not a deflection";
    // 80 px below the landing point is exactly the full radius, so the vertical axis reads -1.
    Step({{4, {300, 320}, kMoved}});
    EXPECT_NEAR(V(), -1.0f, 1e-4f);
    Step({{4, {300, 320}, kEnded}});
    EXPECT_EQ(stick->baseCenter(), (Vector2{150, 150}));
}

TEST_F(TouchControls, LookDragTurnsTheViewAndNeverPressesAButtonItSlidesOver) {
    Step({{7, {500, 450}, kBegan}});
    Step({{7, {540, 430}, kMoved}});
    // The turn is the finger's movement times the sensitivity of 0.5: 40 px right gives 20 and 20
    // px down gives -10.
    EXPECT_NEAR(Input::AxisRaw("Mouse X"), 20.0f, 1e-4f);
    EXPECT_NEAR(Input::AxisRaw("Mouse Y"), -10.0f, 1e-4f);
    Step({{7, {540, 430}, kMoved}});
    EXPECT_EQ(Input::AxisRaw("Mouse X"), 0.0f) << "a resting finger does not keep turning";
    // 400 px in one step gives 200. The point is beyond the right edge of the 800 px screen, yet
    // the drag still counts because the look area owns the finger.
    Step({{7, {940, 430}, kMoved}});
    EXPECT_NEAR(Input::AxisRaw("Mouse X"), 200.0f, 1e-3f) << "a fast swipe is not clipped";
    Step({{7, {650, 150}, kMoved}});  // onto the fire button
    Step({{7, {650, 150}, kMoved}});
    Step({{7, {650, 150}, kEnded}});
    EXPECT_FALSE(fire->isHeld());
    EXPECT_FALSE(Input::Key(kFire));
    // Checked along with Key, because a press and release within the slide would leave the key up
    // but still report KeyUp.
    EXPECT_FALSE(Input::KeyUp(kFire));
}

TEST_F(TouchControls, ButtonHoldsItsKeyWhileItsFingerStaysDown) {
    Step({{2, {650, 150}, kBegan}});
    EXPECT_TRUE(Input::KeyDown(kFire));
    // The new point lies in the look area, which must not take over a finger that began on a
    // button.
    Step({{2, {500, 500}, kMoved}});  // sliding off keeps firing
    EXPECT_TRUE(Input::Key(kFire));
    EXPECT_FALSE(Input::KeyDown(kFire));
    EXPECT_EQ(Input::AxisRaw("Mouse X"), 0.0f) << "a button's finger does not look around";
    Step({{2, {500, 500}, kEnded}});
    EXPECT_TRUE(Input::KeyUp(kFire));
    EXPECT_FALSE(Input::Key(kFire));
}

// A second stick that holds a key opens something with the thumb that then steers it.
TEST_F(TouchControls, AStickWithAKeyHoldsItWhileHeldAndSteersItsOwnAxes) {
    // The centre is (650, 500) and the radius 40, so a finger at x 610 is fully left. Made last,
    // the stick lies above the look area it overlaps.
    auto& wheel = MakeElement(*canvas, "AbilityStick", {600, 450}, {100, 100}).Add<OnScreenJoystick>();
    wheel.radius = 40;
    wheel.keyCode = KeyCode::kE;
    wheel.horizontalAxis = "Horizontal1";
    wheel.verticalAxis = "Vertical1";
    Step({{3, {650, 500}, kBegan}});
    EXPECT_TRUE(Input::KeyDown(KeyCode::kE));
    Step({{3, {610, 500}, kMoved}});
    EXPECT_TRUE(Input::Key(KeyCode::kE));
    EXPECT_NEAR(Input::AxisRaw("Horizontal1"), -1.0f, 1e-4f);
    EXPECT_EQ(H(), 0.0f) << "the movement stick's axes stay still";
    Step({{3, {610, 500}, kEnded}});
    EXPECT_TRUE(Input::KeyUp(KeyCode::kE));
    EXPECT_EQ(Input::AxisRaw("Horizontal1"), 0.0f);
}

TEST_F(TouchControls, MoveLookAndFireTogether) {
    Step({{0, {150, 150}, kBegan}, {1, {500, 500}, kBegan}, {2, {650, 150}, kBegan}});
    // A fourth finger joins while three are held. The look finger moved 10 px, which gives 5 at a
    // sensitivity of 0.5.
    Step({{0, {230, 150}, kMoved}, {1, {510, 500}, kMoved}, {2, {650, 150}, kMoved}, {3, {650, 350}, kBegan}});
    EXPECT_NEAR(H(), 1.0f, 1e-4f);
    EXPECT_NEAR(Input::AxisRaw("Mouse X"), 5.0f, 1e-4f);
    EXPECT_TRUE(Input::Key(kFire));
    EXPECT_TRUE(Input::Key(kJump));
    // Lifting the fire finger releases that one key and leaves the stick and the jump button as
    // they were.
    Step({{0, {230, 150}, kMoved}, {1, {510, 500}, kMoved}, {2, {650, 150}, kEnded}, {3, {650, 350}, kMoved}});
    EXPECT_FALSE(Input::Key(kFire));
    EXPECT_TRUE(Input::Key(kJump));
    EXPECT_NEAR(H(), 1.0f, 1e-4f);
}

TEST_F(TouchControls, TheMouseIsOneMoreFinger) {
    Step({{kMousePointerId, {650, 150}, kBegan, true}, {1, {150, 150}, kBegan}});
    Step({{kMousePointerId, {650, 150}, kMoved, true}, {1, {150, 230}, kMoved}});
    EXPECT_TRUE(Input::Key(kFire));
    EXPECT_EQ(fire->heldBy(), kMousePointerId);
    EXPECT_NEAR(V(), 1.0f, 1e-4f);
    // The last value of a mouse sample tells whether its button is down. When it turns false the
    // hold ends, even though the phase is still Moved.
    Step({{kMousePointerId, {650, 150}, kMoved, false}, {1, {150, 230}, kMoved}});
    EXPECT_FALSE(Input::Key(kFire));
}

TEST_F(TouchControls, HidingReleasesEverythingAndLetsTouchesThrough) {
    Step({{0, {150, 150}, kBegan}, {2, {650, 150}, kBegan}});
    Step({{0, {230, 150}, kMoved}, {2, {650, 150}, kMoved}});
    ASSERT_TRUE(Input::Key(kFire));
    OnScreenControls::SetVisible(false);
    // The fingers are still reported as down, so the release has to come from the hiding itself.
    Step({{0, {230, 150}, kMoved}, {2, {650, 150}, kMoved}});
    EXPECT_FALSE(Input::Key(kFire));
    EXPECT_EQ(H(), 0.0f);
    Step({{5, {650, 350}, kBegan}});
    EXPECT_FALSE(Input::Key(kJump));
    // The point is over both the jump button and the look area. No hit at all means a hidden
    // control does not block what lies behind it.
    EXPECT_EQ(ui().HitTest({650, 350}), nullptr);
}

TEST_F(TouchControls, LayoutHookMovesAndScalesAndControlsFollowTheirMarkers) {
    fire->SetLayoutPosition({300, 300});
    fire->SetLayoutScale(2.0f);
    Step({});
    // The scale grows from the bottom-left pivot, so the corner stays at (300, 300) while 100 px
    // become 200.
    EXPECT_EQ(fire->rectTransform()->screenRect(), (Rect{300, 300, 200, 200}));
    EXPECT_EQ(fire->layoutPosition(), (Vector2{300, 300}));
    EXPECT_EQ(fire->layoutScale(), 2.0f);
    EXPECT_NEAR(stick->screenRadius(), 80.0f, 1e-4f);

    // The layout code moves a marker's world position onto a rectangle; the control follows.
    Entity& markerEntity = MakeElement(*canvas, "JumpMarker", {0, 0}, {0, 0});
    jump->marker = Ref<InitialPositionMarker>(markerEntity.Add<InitialPositionMarker>());
    // The marker is laid out once in its first place, so the change below counts as a move of its
    // transform.
    Step({});
    markerEntity.transform().SetPosition({120.0f, 500.0f, 0.0f});
    Step({});
    EXPECT_NEAR(jump->rectTransform()->screenPivot().x, 120.0f, 1e-2f);
    EXPECT_NEAR(jump->rectTransform()->screenPivot().y, 500.0f, 1e-2f);
    // The button now covers 120..220 by 500..600, and this is its middle. The press shows that the
    // touch area moved along with the rectangle.
    Step({{1, {170, 550}, kBegan}});
    EXPECT_TRUE(Input::Key(kJump));
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

// The whole path from the input layer's touches and pointer, through routing, back to its keys.
TEST_F(TouchControls, RoutesTheInputLayersTouchesAndPointer) {
    // Input goes first here, since it has to take in the fed touches before the interface can
    // route them. The key a control sends in return is therefore folded by the following
    // Input::Update.
    auto frame = [this] {
        Input::Update(1.0f / 60.0f);
        ui().Update();
    };
    Input::FeedTouch(9, {650, 150}, TouchPhase::Began);
    frame();
    EXPECT_TRUE(fire->isHeld());
    Input::Update(1.0f / 60.0f);  // the controls' key folds on the next update
    EXPECT_TRUE(Input::Key(kFire));
    Input::FeedTouch(9, {650, 150}, TouchPhase::Ended);
    frame();
    frame();
    EXPECT_FALSE(fire->isHeld());

    // A locked cursor is mouse look: its button presses reach no control.
    Input::SetCursorLocked(true);
    Input::FeedPointer({650, 350});
    Input::FeedKey(KeyCode::kMouse0, true);
    frame();
    EXPECT_FALSE(jump->isHeld());
    // The button is released before the cursor is unlocked, so the next press is a fresh one and
    // not the locked press carried over.
    Input::FeedKey(KeyCode::kMouse0, false);
    frame();
    Input::SetCursorLocked(false);
    Input::FeedKey(KeyCode::kMouse0, true);
    frame();
    EXPECT_EQ(jump->heldBy(), kMousePointerId);
}

}  // namespace
}  // namespace vl::test
