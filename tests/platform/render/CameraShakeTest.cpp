/*
 * Checks the shake maths on its own through CameraShake, then the component that applies it to an
 * entity through Engine frames. Shakes are started with ShakeOnce, advanced by Update at a fixed
 * 60 Hz step, and read back as position and rotation offsets. Ends are compared exactly with zero
 * or the rest pose, so a leftover of rounding counts as a failure.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/CameraShake.h"

namespace vl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(CameraShake, FadesInThenDecaysToExactlyZeroAndIsRemoved) {
    CameraShake shake;
    shake.ShakeOnce(3.0f, 4.0f, 0.2f, 0.5f, {0.15f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    float peak = 0.0f;
    int frames = 0;
    // The cap of 200 frames ends the loop if a shake never finishes; the frame count below then
    // fails.
    while (shake.ActiveCount() > 0 && frames < 200) {
        shake.Update(kDt);
        peak = std::max(peak, std::abs(shake.CurrentPositionOffset().x));
        EXPECT_EQ(shake.CurrentPositionOffset().y, 0.0f);  // no influence on y
        EXPECT_EQ(shake.CurrentRotationOffset(), Vector3::zero());
        // The offset is bounded by magnitude times influence: 3 x 0.15 = 0.45.
        EXPECT_LE(std::abs(shake.CurrentPositionOffset().x), 3.0f * 0.15f + 1e-5f);
        ++frames;
    }
    // 0.2 s in and 0.5 s out, to within a frame of each.
    EXPECT_GE(frames, 41);
    // 0.7 s at 60 frames a second is 42 frames; the range allows for rounding of the summed steps.
    EXPECT_LE(frames, 44);
    EXPECT_GT(peak, 0.05f);
    EXPECT_EQ(shake.CurrentPositionOffset(), Vector3::zero());
}

TEST(CameraShake, SeveralShakesAddUpAndEachEndsOnItsOwn) {
    CameraShake a(7), b(7), both(7);
    a.ShakeOnce(1.0f, 3.0f, 0.0f, 0.2f);
    both.ShakeOnce(1.0f, 3.0f, 0.0f, 0.2f);
    b.ShakeOnce(0.0f, 0.0f, 0.0f, 0.0f);  // keeps b's seed sequence in step with both's
    b.ShakeOnce(2.0f, 5.0f, 0.1f, 1.0f);
    both.ShakeOnce(2.0f, 5.0f, 0.1f, 1.0f);
    for (int i = 0; i < 10; ++i) {
        a.Update(kDt);
        b.Update(kDt);
        both.Update(kDt);
        const Vector3 sum = a.CurrentPositionOffset() + b.CurrentPositionOffset();
        EXPECT_NEAR(both.CurrentPositionOffset().x, sum.x, 1e-5f);
        EXPECT_NEAR(both.CurrentRotationOffset().z, (a.CurrentRotationOffset() + b.CurrentRotationOffset()).z, 1e-5f);
    }
    for (int i = 0; i < 10; ++i) both.Update(kDt);
    // After 20 frames, 0.33 s have passed: the 0.2 s shake is over, the one of 0.1 + 1.0 s is not.
    // The 60 frames that follow bring the total to 1.33 s, past both.
    EXPECT_EQ(both.ActiveCount(), 1);  // the short one has ended
    for (int i = 0; i < 60; ++i) both.Update(kDt);
    EXPECT_EQ(both.ActiveCount(), 0);
    EXPECT_EQ(both.CurrentRotationOffset(), Vector3::zero());
}

TEST(CameraShake, SameSeedRepeatsExactly) {
    CameraShake a(42), b(42);
    a.ShakeOnce(2.0f, 6.0f, 0.1f, 0.4f);
    b.ShakeOnce(2.0f, 6.0f, 0.1f, 0.4f);
    for (int i = 0; i < 20; ++i) {
        a.Update(kDt);
        b.Update(kDt);
        EXPECT_EQ(a.CurrentPositionOffset(), b.CurrentPositionOffset());
    }
}

TEST(CameraShake, ShakesStartedEveryFrameStayBounded) {
    CameraShake shake;
    for (int i = 0; i < 500; ++i) {
        // 500 frames last about 8.3 s, far less than the 100 s fade, so no shake ends by itself
        // and only the cap can limit the count.
        shake.ShakeOnce(0.5f, 2.0f, 0.1f, 100.0f);
        shake.Update(kDt);
    }
    EXPECT_EQ(shake.ActiveCount(), CameraShake::kMaxShakes);
}

TEST(CameraShaker, MovesItsEntityAroundTheRestPoseAndReturnsExactly) {
    Engine engine;
    Entity& pivot = engine.scene().CreateEntity("Shake");
    pivot.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    auto& shaker = pivot.Add<CameraShaker>();
    engine.Frame(kDt);
    ASSERT_EQ(CameraShaker::Instance(), &shaker);
    shaker.ShakeOnce(3.0f, 5.0f, 0.0f, 0.5f);
    engine.Frame(kDt);
    EXPECT_NE(pivot.transform().localPosition(), Vector3(0.0f, 1.5f, 0.0f));
    // 40 frames are 0.67 s, longer than the 0.5 s fade-out.
    engine.RunFrames(40, kDt);
    EXPECT_EQ(pivot.transform().localPosition(), Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(pivot.transform().localRotation(), Quaternion::identity());
}

}  // namespace
}  // namespace vl
