/*
 * Checks how Canvas::Layout turns anchors, pivots, offsets and scales into screen rectangles, with
 * y up and the origin at the bottom left. A table of single elements covers the scale modes, and
 * two further tests cover nested rectangles and world positions. Rectangles are read after a call
 * to Layout, which has to be repeated once a transform or scale has changed. The same call also
 * works backwards: a world position set on a transform is turned into a new anchored position.
 */
#include <cmath>

#include "UiFixture.h"

namespace vl::test {
namespace {

// One row of the table: the canvas settings, the element's rectangle settings and the screen
// rectangle they must give on the fixture's 800 x 600 screen. The text in `what` is printed on
// failure to tell the rows apart.
struct LayoutCase {
    const char* what;
    CanvasScaleMode mode;
    float factorOrMatch;  // scaleFactor for constant pixel size, match for scale-with-screen
    Vector2 reference;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    float localScale;
    Rect expected;
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, ScreenRectFollowsAnchorsPivotAndScaling) {
    const LayoutCase& c = GetParam();
    Entity& root = engine.scene().CreateEntity("Canvas");
    Canvas& canvas = root.Add<Canvas>();
    canvas.scaleMode = c.mode;
    // Both fields get the same number, and the scale mode decides which one counts. The fit rows
    // pass 0 and still expect a scale of 0.5, so neither field affects them.
    canvas.scaleFactor = c.factorOrMatch;
    canvas.matchWidthOrHeight = c.factorOrMatch;
    canvas.referenceResolution = c.reference;
    Entity& e = engine.scene().CreateEntity("Element", &root.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    e.transform().SetLocalScale({c.localScale, c.localScale, 1.0f});
    canvas.Layout();
    const Rect r = rt.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
}

constexpr auto kPixel = CanvasScaleMode::ConstantPixelSize;
constexpr auto kScaled = CanvasScaleMode::ScaleWithScreenSize;
const Vector2 kRef{800.0f, 600.0f};
const Vector2 kC{0.5f, 0.5f};
const Vector2 k0{0.0f, 0.0f};
const Vector2 k1{1.0f, 1.0f};
// The blended row has a width ratio of 800 / 1600 = 0.5 and a height ratio of 600 / 600 = 1.
// Halfway between them in log space is sqrt(0.5 x 1), about 0.707, where a plain average would
// give 0.75.
const float kHalfRoot = std::sqrt(0.5f);

// The anchor gives a point or span on the canvas, the offset moves the pivot from there, and the
// size extends around the pivot. For the top-right corner the pivot lands at (800 - 10, 600 - 20)
// = (790, 580), and taking off the 100 x 50 size gives (690, 530). With stretched anchors the size
// is added to the span: 800 - 20 = 780 wide and 600 - 40 = 560 high, which leaves insets of 10 and
// 20 around the centred pivot.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", kPixel, 1.0f, kRef, kC, kC, kC, {0, 0}, {100, 50}, 1.0f, {350, 275, 100, 50}},
        LayoutCase{"bottom-left corner", kPixel, 1.0f, kRef, k0, k0, k0, {10, 20}, {100, 50}, 1.0f, {10, 20, 100, 50}},
        LayoutCase{"top-right corner", kPixel, 1.0f, kRef, k1, k1, k1, {-10, -20}, {100, 50}, 1.0f, {690, 530, 100, 50}},
        LayoutCase{"stretched with insets", kPixel, 1.0f, kRef, k0, k1, kC, {0, 0}, {-20, -40}, 1.0f, {10, 20, 780, 560}},
        LayoutCase{"pivot off centre on a centre anchor", kPixel, 1.0f, kRef, kC, kC, {1.0f, 0.0f}, {0, 0}, {100, 50}, 1.0f,
                   {300, 300, 100, 50}},
        LayoutCase{"constant pixel size factor 2", kPixel, 2.0f, kRef, kC, kC, kC, {0, 0}, {100, 50}, 1.0f, {300, 250, 200, 100}},
        LayoutCase{"scale with screen, match width", kScaled, 0.0f, {400, 300}, k0, k0, k0, {10, 10}, {50, 50}, 1.0f,
                   {20, 20, 100, 100}},
        LayoutCase{"wide reference, match width halves", kScaled, 0.0f, {1600, 600}, k0, k0, k0, {10, 10}, {100, 100}, 1.0f,
                   {5, 5, 50, 50}},
        LayoutCase{"wide reference, match height keeps", kScaled, 1.0f, {1600, 600}, k0, k0, k0, {10, 10}, {100, 100}, 1.0f,
                   {10, 10, 100, 100}},
        LayoutCase{"wide reference, match between blends in log space", kScaled, 0.5f, {1600, 600}, k0, k0, k0, {0, 0},
                   {100, 100}, 1.0f, {0, 0, 100 * kHalfRoot, 100 * kHalfRoot}},
        LayoutCase{"fit: a reference wider than the screen fits its width", CanvasScaleMode::FitReference, 0.0f,
                   {1600, 600}, k0, k0, k0, {10, 10}, {100, 100}, 1.0f, {5, 5, 50, 50}},
        LayoutCase{"fit: a reference taller than the screen fits its height", CanvasScaleMode::FitReference, 0.0f,
                   {400, 1200}, k0, k0, k0, {10, 10}, {100, 100}, 1.0f, {5, 5, 50, 50}},
        LayoutCase{"scale grows about a centred pivot", kPixel, 1.0f, kRef, kC, kC, kC, {0, 0}, {100, 50}, 2.0f, {300, 250, 200, 100}},
        LayoutCase{"scale grows away from a corner pivot", kPixel, 1.0f, kRef, k0, k0, k0, {10, 10}, {100, 50}, 2.0f,
                   {10, 10, 200, 100}}));

TEST_F(UiTest, NestedRectsUseTheParentRectAndScale) {
    Canvas& canvas = MakeCanvas();
    Entity& parent = MakeElement(canvas, "Parent", {100, 100}, {200, 200});
    Entity& centred = engine.scene().CreateEntity("Centred", &parent.transform());
    RectTransform& c = centred.Add<RectTransform>();
    // Anchors and pivot keep their defaults, which centre the element in its parent: the parent
    // spans 100..300, so a 20 px child starts at 200 - 10 = 190.
    c.sizeDelta = {20, 20};
    // An entity without a rectangle passes its parent's on unchanged.
    Entity& group = engine.scene().CreateEntity("Group", &parent.transform());
    Entity& corner = MakeElement(group, "Corner", {10, 10}, {10, 10});
    canvas.Layout();
    EXPECT_EQ(c.screenRect(), (Rect{190, 190, 20, 20}));
    EXPECT_EQ(corner.Get<RectTransform>()->screenRect(), (Rect{110, 110, 10, 10}));

    // The parent grows from its corner pivot at (100, 100) to span 100..500. The centred child is
    // now 40 px wide around 300 and starts at 280; the corner child's offset of 10 counts double,
    // giving 120.
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    canvas.Layout();
    EXPECT_EQ(c.screenRect(), (Rect{280, 280, 40, 40}));
    EXPECT_EQ(corner.Get<RectTransform>()->screenRect(), (Rect{120, 120, 20, 20}));
}

TEST_F(UiTest, WorldPositionIsTheScreenPivotAndMovingTheTransformMovesTheElement) {
    // Replaces the size chosen in SetUp; the next test's SetUp sets 800 x 600 again.
    Application::SetScreenSize(1600, 1200);
    Entity& root = engine.scene().CreateEntity("Canvas");
    Canvas& canvas = root.Add<Canvas>();
    canvas.referenceResolution = {800, 600};  // scale 2
    Entity& target = engine.scene().CreateEntity("Target", &root.transform());
    RectTransform& t = target.Add<RectTransform>();
    // The anchor is the bottom-right corner, (1600, 0) in pixels. The offset is in canvas units
    // and is doubled, so the pivot lands at (1600 - 200, 0 + 100) = (1400, 100).
    t.anchorMin = t.anchorMax = {1.0f, 0.0f};
    t.anchoredPosition = {-100, 50};
    Entity& follower = engine.scene().CreateEntity("Follower", &root.transform());
    RectTransform& f = follower.Add<RectTransform>();
    f.anchorMin = f.anchorMax = {0.0f, 1.0f};
    canvas.Layout();
    EXPECT_NEAR(t.screenPivot().x, 1400.0f, 1e-3f);
    EXPECT_NEAR(t.screenPivot().y, 100.0f, 1e-3f);
    EXPECT_NEAR(target.transform().position().x, 1400.0f, 1e-3f);
    EXPECT_NEAR(target.transform().position().y, 100.0f, 1e-3f);

    // Layout code copies world positions between elements; the next layout keeps the move.
    follower.transform().SetPosition(target.transform().position());
    canvas.Layout();
    EXPECT_NEAR(f.screenPivot().x, 1400.0f, 1e-2f);
    EXPECT_NEAR(f.screenPivot().y, 100.0f, 1e-2f);
    // The adopted offset is measured from the follower's own anchor at the top left, (0, 1200),
    // and divided by the scale: 1400 / 2 = 700 and (100 - 1200) / 2 = -550.
    EXPECT_NEAR(f.anchoredPosition.x, 700.0f, 1e-2f);
    EXPECT_NEAR(f.anchoredPosition.y, -550.0f, 1e-2f);
    canvas.Layout();  // stable once adopted
    EXPECT_NEAR(f.screenPivot().x, 1400.0f, 1e-2f);
}

}  // namespace
}  // namespace vl::test
