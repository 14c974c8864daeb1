#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "platform/core/Log.h"

namespace vl::test {
namespace {

TEST(ClipSampling, InterpolationModes) {
    struct Case {
        Interpolation mode;
        float time;
        float expected;
    };
    const Case cases[] = {
        {Interpolation::Linear, 0.25f, 0.25f},
        {Interpolation::Smooth, 0.25f, 0.15625f},  // flat end tangents ease in
        {Interpolation::Smooth, 0.5f, 0.5f},
        {Interpolation::Step, 0.75f, 0.0f},
        {Interpolation::Linear, -1.0f, 0.0f},  // clamped before the first key
        {Interpolation::Smooth, 5.0f, 1.0f},   // and after the last
    };
    for (const Case& c : cases) {
        TransformTrack t{"", TrackProperty::Position, c.mode, {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}}};
        EXPECT_NEAR(t.Sample(c.time).x, c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(ClipSampling, SmoothPassesThroughInteriorKeysWithContinuousSlope) {
    TransformTrack t{"", TrackProperty::Position, Interpolation::Smooth,
                     {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}, {2.0f, {3, 0, 0}}}};
    EXPECT_NEAR(t.Sample(1.0f).x, 1.0f, 1e-5f);
    const float h = 1e-3f;
    const float left = (t.Sample(1.0f).x - t.Sample(1.0f - h).x) / h;
    const float right = (t.Sample(1.0f + h).x - t.Sample(1.0f).x) / h;
    EXPECT_NEAR(left, 1.5f, 1e-2f);  // (3 - 0) / 2
    EXPECT_NEAR(right, 1.5f, 1e-2f);
}

// A pose held between two keys samples to the key itself at every moment, not to a blend that rounds.
TEST(ClipSampling, AHeldSegmentSamplesToExactlyItsValue) {
    const Vector3 pose{-80.3f, 0.1f, 7.7f};
    for (Interpolation mode : {Interpolation::Smooth, Interpolation::Linear}) {
        const TransformTrack t{"", TrackProperty::Rotation, mode, {{0.0f, pose}, {2.4f, pose}}};
        for (int i = 0; i < 240; ++i) {
            const Vector3 v = t.Sample(static_cast<float>(i) * 0.01f);
            ASSERT_TRUE(v.x == pose.x && v.y == pose.y && v.z == pose.z) << "at " << i * 0.01f;
        }
    }
}

TEST(ClipSampling, CursorFollowsTimeInAnyDirection) {
    // Two keys share a time: the later one starts the next segment, with or without a cursor.
    const TransformTrack t{"", TrackProperty::Position, Interpolation::Smooth,
                           {{0.0f, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1.0f, {1, 0, 0}}, {1.0f, {4, 0, 0}},
                            {2.0f, {3, 0, 0}}, {3.0f, {0, 0, 0}}}};
    // Forward steps, a wrap back to the start, jumps both ways, stale cursors, the key times themselves.
    const float times[] = {0.1f, 0.4f, 0.5f, 0.9f, 1.0f, 1.5f, 2.9f, 0.2f, 2.5f, 0.6f, 1.0f, 0.99f, -1.0f, 4.0f, 1.2f};
    std::size_t cursor = 0;
    for (float time : times) EXPECT_EQ(t.Sample(time, cursor).x, t.Sample(time).x) << "at " << time;
    for (std::size_t stale : {std::size_t{0}, std::size_t{3}, std::size_t{99}}) {
        cursor = stale;
        EXPECT_EQ(t.Sample(1.5f, cursor).x, t.Sample(1.5f).x) << "from cursor " << stale;
    }
}

TEST(ClipPlayback, TracksDriveChildPathsInLocalSpace) {
    auto clip = std::make_shared<Clip>("pose", 1.0f, false);
    clip->AddTrack("Arm", TrackProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});
    clip->AddTrack("", TrackProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}});
    clip->AddTrack("Missing/Child", TrackProperty::Position, {{0.0f, {1, 1, 1}}});
    auto c = std::make_shared<AnimatorController>("Pose");
    c->AddLayer("Base").AddState("Pose", clip);
    LogCapture log;
    Body body(c);
    body.root->transform().SetPosition({10, 0, 0});
    body.animator->Update(0.5f);
    body.animator->Update(0.5f);
    EXPECT_NEAR(Quaternion::Angle(body.arm->transform().localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(body.root->transform().localScale().x, 3.0f, 1e-5f);
    EXPECT_EQ(log.Count("Animator on 'Body': no child at path 'Missing/Child'"), 1);
    // Past the end a one-shot clip holds its last pose.
    body.animator->Update(0.5f);
    EXPECT_NEAR(body.root->transform().localScale().x, 3.0f, 1e-5f);
    EXPECT_EQ(body.arm->transform().localPosition(), Vector3::zero());  // untouched property
}

// A held limb is sampled to exactly its pose and not written again, so nothing below it counts as
// moved (the physics re-places every collider under a moved bone); a moving track still writes.
TEST(ClipPlayback, AHeldPoseIsNotWrittenAgainWhileAMovingOneIs) {
    auto clip = std::make_shared<Clip>("stance", 2.0f, true);
    clip->AddTrack("", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0.1f, 0}}, {2.0f, {0, 0, 0}}});
    clip->AddTrack("Arm", TrackProperty::Rotation, {{0.0f, {-80, 8, 0}}, {2.0f, {-80, 8, 0}}});
    clip->AddTrack("Arm", TrackProperty::Position, {{0.0f, {0.2f, 1.4f, 0}}, {2.0f, {0.2f, 1.4f, 0}}});
    auto c = std::make_shared<AnimatorController>("Stance");
    c->AddLayer("Base").AddState("Stance", clip);
    Body body(c);
    body.animator->Update(0.05f);
    const Quaternion held = body.arm->transform().localRotation();
    EXPECT_NEAR(Quaternion::Angle(held, Quaternion::Euler(-80, 8, 0)), 0.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        const std::uint64_t before = body.root->transform().changeStamp();
        body.animator->Update(1.0f / 60.0f);
        const Transform& root = body.root->transform();
        const Transform& arm = body.arm->transform();
        EXPECT_NE(root.changeStamp(), before) << "the moving root is written at update " << i;
        // The root is written first; a write of the arm after it would give the arm a later stamp.
        EXPECT_EQ(arm.changeStamp(), root.changeStamp()) << "the held arm was written at update " << i;
        EXPECT_TRUE(arm.localRotation().x == held.x && arm.localRotation().w == held.w);
    }
}

}  // namespace
}  // namespace vl::test
