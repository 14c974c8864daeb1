/*
 * Checks a cubic Bezier curve against values worked out by hand. Its four control points come from
 * the entity's children or, when set, from four explicit entities, and the shared scene lays the
 * children out as an arch 4 wide with handles 2 high. The tests follow the curve under a moved and
 * turned parent, through the loss of an explicit point, and with too few points to form a curve.
 */
#include <gtest/gtest.h>

#include "../math/MathTestUtil.h"
#include "CoreTestUtil.h"
#include "platform/core/BezierSpline.h"

namespace vl {
namespace {

// Member order matters: the engine has to exist before the root is created in it, and the root
// before the spline is added.
struct SplineScene {
    Engine engine;
    Entity& root = engine.scene().CreateEntity("Zipline");
    BezierSpline& spline = root.Add<BezierSpline>();
    Entity* points[4] = {};

    SplineScene() {
        const Vector3 local[4] = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            points[i] = &engine.scene().CreateEntity("p" + std::to_string(i), &root.transform());
            points[i]->transform().SetLocalPosition(local[i]);
        }
    }
};

TEST(BezierSpline, ChildrenInOrderAreTheControlPointsInWorldSpace) {
    SplineScene s;
    s.root.transform().SetPosition({10, 0, 0});
    s.root.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local x becomes world -z
    EXPECT_TRUE(s.spline.HasControlPoints());
    EXPECT_TRUE(Near(s.spline.GetPoint(0.0f), {10, 0, 0}));
    // At 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so local x is 1.5 + 0.5 = 2 and y is 0.75 + 0.75
    // = 1.5. The turn takes x to -z and the root adds 10.
    EXPECT_TRUE(Near(s.spline.GetPoint(0.5f), {10, 1.5f, -2}));
    EXPECT_TRUE(Near(s.spline.GetPoint(1.0f), {10, 0, -4}));
    // Tangents are the raw derivative, not unit length: at the start 3 * (p1 - p0) gives 6
    // upwards. GetDirection is the normalized form.
    EXPECT_TRUE(Near(s.spline.GetTangent(0.0f), {0, 6, 0}));
    EXPECT_TRUE(Near(s.spline.GetTangent(0.5f), {0, 0, -6}));
    EXPECT_TRUE(Near(s.spline.GetTangent(1.0f), {0, -6, 0}));
    EXPECT_TRUE(Near(s.spline.GetDirection(0.5f), {0, 0, -1}));
}

TEST(BezierSpline, ExplicitPointsWinWhileAllAreAlive) {
    SplineScene s;
    Entity& far = s.engine.scene().CreateEntity("far");
    far.transform().SetPosition({0, 0, 100});
    s.spline.SetPoints(*s.points[3], *s.points[2], *s.points[1], far);  // reversed, ending far away
    EXPECT_TRUE(Near(s.spline.GetPoint(0.0f), {4, 0, 0}));
    EXPECT_TRUE(Near(s.spline.GetPoint(1.0f), {0, 0, 100}));
    // Losing one explicit point drops the whole set, so the end moves from the far entity to the
    // last child at {4, 0, 0}.
    s.engine.scene().DestroyNow(far);
    EXPECT_TRUE(Near(s.spline.GetPoint(1.0f), {4, 0, 0}));  // back to the children
}

TEST(BezierSpline, TooFewPointsLogsOnceAndStaysSafe) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("Broken");
    e.transform().SetPosition({1, 2, 3});
    engine.scene().CreateEntity("only", &e.transform());
    BezierSpline& spline = e.Add<BezierSpline>();
    LogCapture capture;
    EXPECT_FALSE(spline.HasControlPoints());
    // Without four points the curve collapses to the entity's own position, and its tangent and
    // direction are zero.
    EXPECT_TRUE(Near(spline.GetPoint(0.5f), {1, 2, 3}));
    EXPECT_TRUE(Near(spline.GetTangent(0.5f), Vector3::zero()));
    EXPECT_TRUE(Near(spline.GetDirection(0.5f), Vector3::zero()));
    // Four queries were made since the capture began, but only one line is logged.
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.ContainsSubstring("Broken"));
}

}  // namespace
}  // namespace vl
