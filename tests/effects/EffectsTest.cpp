/*
 * Runs the visual effect components in small scenes and checks what they leave on the objects they
 * drive. The contour is followed from its fields to the material in its camera's pass list, the
 * scope flare through its brightness over time, and the animation hooks from clip events to an
 * object's active flag. The components act as frames run, so a test sets its fields, runs frames
 * and then reads the result. Missing cameras and objects are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/AnimReference.h"
#include "effects/Contour.h"
#include "effects/ScopeFlare.h"
#include "flow/FlowFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Material.h"

namespace vl::testing {
namespace {

using Effects = EngineTest;

TEST_F(Effects, TheContourPassGetsItsColoursAndThresholdsEveryFrame) {
    Entity& e = engine.scene().CreateEntity("Camera");
    Camera& camera = e.Add<Camera>();
    Contour& contour = e.Add<Contour>();
    EXPECT_EQ(contour._background, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(contour._foreground, Color(1.0f, 1.0f, 1.0f, 1.0f));
    Run(1);
    ASSERT_EQ(camera.imagePasses().size(), 1u);
    const Material& m = *camera.imagePasses()[0];
    EXPECT_EQ(&m, contour.material());
    EXPECT_EQ(m.shader(), Shaders::Contour);
    // The fallback of -1 differs from every expected threshold, so a property that was never set
    // fails the check.
    EXPECT_FLOAT_EQ(m.GetFloat("_Threshold1", -1.0f), 0.1f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Threshold2", -1.0f), 0.2f);

    // The upper threshold may not fall below the lower one: 0.3 with 0.05 is passed on as 0.3 with
    // 0.3, while 0.05 with 0.6 goes through unchanged.
    const struct {
        float lower, upper, passedUpper;
    } cases[] = {{0.3f, 0.05f, 0.3f}, {0.2f, 0.2f, 0.2f}, {0.05f, 0.6f, 0.6f}};
    for (const auto& c : cases) {
        contour._background = {0.1f, 0.2f, 0.3f, 0.5f};
        contour._foreground = {0.9f, 0.8f, 0.7f, 1.0f};
        // Both thresholds are set again in each round because the contour writes a raised upper
        // value back into its own field.
        contour._lowerThreshold = c.lower;
        contour._upperThreshold = c.upper;
        Run(1);
        EXPECT_EQ(m.GetColor("_Color0", Color::clear()), Color(0.1f, 0.2f, 0.3f, 0.5f));
        EXPECT_EQ(m.GetColor("_Color1", Color::clear()), Color(0.9f, 0.8f, 0.7f, 1.0f));
        EXPECT_FLOAT_EQ(m.GetFloat("_Threshold1", -1.0f), c.lower);
        EXPECT_FLOAT_EQ(m.GetFloat("_Threshold2", -1.0f), c.passedUpper) << c.lower << " " << c.upper;
        EXPECT_FLOAT_EQ(contour._upperThreshold, c.passedUpper);
    }
    EXPECT_EQ(camera.imagePasses().size(), 1u);  // one material, made once
}

TEST_F(Effects, TheContourPassLeavesItsCameraWhenDisabledOrDestroyed) {
    Entity& e = engine.scene().CreateEntity("Camera");
    Camera& camera = e.Add<Camera>();
    Contour& contour = e.Add<Contour>();
    Run(1);
    contour.SetEnabled(false);
    Run(1);
    EXPECT_TRUE(camera.imagePasses().empty());
    contour.SetEnabled(true);
    Run(2);
    EXPECT_EQ(camera.imagePasses().size(), 1u);
    // Disabling is given a frame to take effect, but destroying must remove the pass at once, as
    // no frame runs before the check.
    engine.scene().DestroyNow(contour);
    EXPECT_TRUE(camera.imagePasses().empty());
}

TEST_F(Effects, AContourWithoutACameraWarnsOnceAndDrawsNothing) {
    engine.scene().CreateEntity("NoCamera").Add<Contour>();
    LogCapture log;
    // Five frames with a single line show that the warning is not repeated each frame.
    Run(5);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Effects, TheScopeFlareRisesOverASecondThenHolds) {
    Entity& scope = engine.scene().CreateEntity("Scope");
    LensFlare& flare = scope.Add<LensFlare>();
    // The flare starts disabled to show that ScopeFlare turns it on itself, at zero brightness.
    flare.SetEnabled(false);
    scope.Add<ScopeFlare>().lensflare = flare;
    Run(1);
    EXPECT_TRUE(flare.enabled());
    EXPECT_FLOAT_EQ(flare.brightness, 0.0f);
    // The brightness set in a frame is that of the time before it, so it lags one frame behind.
    const float oneFrame = 0.4f * kFrame + 1e-5f;
    // Brightness climbs to 0.4 in one second, so half a second gives about 0.2, within one frame's
    // rise. After two seconds it must be 0.4 and not 0.8.
    RunSeconds(0.5f);
    EXPECT_NEAR(flare.brightness, 0.2f, oneFrame);
    RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(flare.brightness, 0.4f);
}

TEST_F(Effects, AnimationEventsShowAndHideTheObject) {
    auto clip = std::make_shared<Clip>("Reload", 1.0f, false);
    // The event text must match the operation's name letter for letter, as it is what selects the
    // hook to call.
    clip->AddEvent(0.2f, "Disablebject1");
    clip->AddEvent(0.6f, "ActiveObject1");
    auto controller = std::make_shared<AnimatorController>("Hooks");
    controller->AddLayer("Base").AddState("Reload", clip);
    Entity& hands = engine.scene().CreateEntity("Hands");
    Entity& magazine = engine.scene().CreateEntity("Magazine", &hands.transform());
    hands.Add<Animator>().SetController(controller);
    hands.Add<AnimReference>().object1 = magazine;
    Run(1);
    EXPECT_TRUE(magazine.activeSelf());
    // At about 0.3 s only the hiding event at 0.2 s has passed; 0.4 s later the showing event at
    // 0.6 s has passed too.
    RunSeconds(0.3f);
    EXPECT_FALSE(magazine.activeSelf());
    RunSeconds(0.4f);
    EXPECT_TRUE(magazine.activeSelf());
}

// With object1 unset the calls still return true: the operation was found, and there was simply
// nothing to show or hide.
TEST_F(Effects, HooksWithoutAnObjectDoNothing) {
    AnimReference& hook = engine.scene().CreateEntity("Hands").Add<AnimReference>();
    EXPECT_TRUE(hook.CallOperation("Disablebject1"));
    EXPECT_TRUE(hook.CallOperation("ActiveObject1"));
}

}  // namespace
}  // namespace vl::testing
