// Where edits land: grid and angle steps, faces within reach, the piece under the pointer, and the
// touch gestures that drive them.
#include <gtest/gtest.h>

#include <vector>

#include "flow/LevelEditorSnap.h"
#include "flow/LevelEditorTouch.h"

namespace vl::testing {
namespace {

using level::Bounds3;

TEST(LevelEditorSnap, AnglesGoToTheNearest15DegreeStepWithinATurn) {
    const std::pair<float, float> cases[] = {{7.4f, 0.0f}, {7.6f, 15.0f}, {22.4f, 15.0f}, {-15.0f, 345.0f},
                                             {359.0f, 0.0f}, {375.0f, 15.0f}, {-0.1f, 0.0f}, {180.0f, 180.0f}};
    for (const auto& [in, out] : cases) {
        const Vector3 snapped = level::SnapAngles({in, in, in});
        EXPECT_FLOAT_EQ(snapped.y, out) << in;
        EXPECT_FALSE(std::signbit(snapped.y)) << in;
    }
}

TEST(LevelEditorSnap, AFaceInReachIsBroughtToTouchAndOnlyThere) {
    const Bounds3 floor{{-2, -1, -2}, {2, 0, 2}};
    const std::vector<Bounds3> others{floor};
    struct Case {
        const char* what;
        Bounds3 moving;
        Vector3 offset;
    };
    const Case cases[] = {
        {"hovering just above: dropped onto the top", {{-1, 0.3f, -1}, {1, 1.3f, 1}}, {0, -0.3f, 0}},
        {"sunk a little: lifted onto the top", {{-1, -0.2f, -1}, {1, 0.8f, 1}}, {0, 0.2f, 0}},
        {"beside the east face", {{2.4f, -1, -1}, {3.4f, 0, 1}}, {-0.4f, 0, 0}},
        {"too far above", {{-1, 2, -1}, {1, 3, 1}}, {0, 0, 0}},
        {"near in height but off to the side", {{5, 0.3f, 5}, {6, 1.3f, 6}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 got = level::FaceSnapOffset(c.moving, others, 0.6f);
        EXPECT_NEAR(got.x, c.offset.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.y, c.offset.y, 1e-5f) << c.what;
        EXPECT_NEAR(got.z, c.offset.z, 1e-5f) << c.what;
    }
}

TEST(LevelEditorSnap, ThePointerPicksTheNearestPieceItMeets) {
    const std::vector<Bounds3> boxes{{{-1, 0, 9}, {1, 2, 11}}, {{-1, 0, 4}, {1, 2, 6}}, {{5, 0, 4}, {7, 2, 6}}};
    const auto near = level::Pick(Ray({0, 1, 0}, {0, 0, 1}), boxes);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->index, 1);
    EXPECT_NEAR(near->distance, 4.0f, 1e-5f);
    EXPECT_EQ(level::Pick(Ray({6, 1, 0}, {0, 0, 1}), boxes)->index, 2);
    EXPECT_FALSE(level::Pick(Ray({0, 1, 0}, {0, 0, -1}), boxes).has_value());
    EXPECT_FALSE(level::Pick(Ray({0, 5, 0}, {0, 0, 1}), boxes).has_value());
    const auto ground = level::OnPlane(Ray({0, 10, 0}, {0, -1, 1}), 0.0f);
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(ground->z, 10.0f, 1e-4f);
    EXPECT_FALSE(level::OnPlane(Ray({0, 10, 0}, {0, 1, 1}), 0.0f).has_value());
}

Touch Finger(int id, Vector2 at, TouchPhase phase) { return {id, at, {}, phase}; }

TEST(LevelEditorTouch, OneFingerTapsTwoFingersPanAndPinchAndNeitherTaps) {
    LevelEditorTouch touch;
    // A tap: down and up in place.
    EXPECT_FALSE(touch.Update({Finger(1, {100, 100}, TouchPhase::Began)}).tap);
    const TouchGestureStep tap = touch.Update({Finger(1, {103, 101}, TouchPhase::Ended)});
    ASSERT_TRUE(tap.tap.has_value());
    EXPECT_EQ(tap.tap->x, 103.0f);

    // Two fingers spreading apart while moving right: a pinch out and a pan, then no tap when they lift.
    touch.Update({Finger(1, {100, 100}, TouchPhase::Began), Finger(2, {200, 100}, TouchPhase::Began)});
    const TouchGestureStep pinch =
        touch.Update({Finger(1, {90, 100}, TouchPhase::Moved), Finger(2, {230, 100}, TouchPhase::Moved)});
    EXPECT_NEAR(pinch.zoom, 1.4f, 1e-4f);
    EXPECT_NEAR(pinch.pan.x, 10.0f, 1e-4f);
    touch.Update({Finger(1, {90, 100}, TouchPhase::Ended), Finger(2, {230, 100}, TouchPhase::Moved)});
    EXPECT_FALSE(touch.Update({Finger(2, {230, 100}, TouchPhase::Ended)}).tap);

    // One finger dragged: it turns the view and does not tap.
    touch.Update({Finger(3, {500, 500}, TouchPhase::Began)});
    const TouchGestureStep drag = touch.Update({Finger(3, {560, 500}, TouchPhase::Moved)});
    EXPECT_EQ(drag.turn.x, 60.0f);
    EXPECT_FALSE(touch.Update({Finger(3, {560, 500}, TouchPhase::Ended)}).tap);

    // A finger held by the interface (a button) is no gesture at all, though the interface lets go
    // of it before the lift is seen; the next finger of the same id taps again.
    touch.Update({Finger(4, {10, 10}, TouchPhase::Began)}, {4});
    EXPECT_FALSE(touch.Update({Finger(4, {10, 10}, TouchPhase::Ended)}).tap);
    touch.Update({});
    touch.Update({Finger(4, {300, 300}, TouchPhase::Began)});
    EXPECT_TRUE(touch.Update({Finger(4, {300, 300}, TouchPhase::Ended)}).tap);
}

}  // namespace
}  // namespace vl::testing
