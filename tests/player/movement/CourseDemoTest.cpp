#include <algorithm>
#include <limits>

#include "MovementFixture.h"
#include "content/CourseScene.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"

namespace vl::testing {
namespace {

// The demo input on the real course: run up, drift to the left wall, jump, wall-run over the first
// 12 m gap, drop off, build speed again and slide under the 1 m bar.
TEST_F(MovementTest, CourseDemoCrossesTheGapOnTheWallAndSlidesUnderTheBar) {
    content::RegisterCourseScene(engine);
    ASSERT_TRUE(engine.LoadNow(content::kCourseSceneName));
    InputScriptResult loaded =
        InputScript::LoadFile(std::string(VL_TEST_SOURCE_DIR) + "/src/content/course/movement-demo.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const ScriptedInputSource input(std::move(loaded.script));
    player = engine.scene().Find("Player");
    ASSERT_NE(player, nullptr);
    c = player->Get<RigidbodyFirstPersonController>();

    constexpr float kGapStart = 40.0f, kGapEnd = 52.0f, kBarStart = 120.0f, kBarEnd = 123.0f;
    float lowestOverGap = std::numeric_limits<float>::max();
    bool ranOverGap = false, slidUnderBar = false, stoodUnderBar = false;
    for (int frame = 0; frame < 780; ++frame) {
        Run(1);
        const Vector3 p = player->transform().position();
        if (p.z > kGapStart && p.z < kGapEnd) {
            lowestOverGap = std::min(lowestOverGap, p.y);
            ranOverGap = ranOverGap || c->IsWallrunning;
        }
        if (p.z > kBarStart && p.z < kBarEnd) {
            slidUnderBar = slidUnderBar || c->IsSliding;
            stoodUnderBar = stoodUnderBar || capsule().height > sliding().crouchHeight;
        }
    }
    EXPECT_TRUE(ranOverGap);
    // Feet above the floor's level all the way across: the pit below was never touched.
    EXPECT_GT(lowestOverGap - 1.0f, 0.0f);
    EXPECT_TRUE(slidUnderBar);
    EXPECT_FALSE(stoodUnderBar);
    const Vector3 end = player->transform().position();
    EXPECT_GT(end.z, kBarEnd + 0.5f);
    EXPECT_NEAR(end.y, 1.0f, 0.05f);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_FALSE(c->IsCrouch);
    EXPECT_FLOAT_EQ(capsule().height, 2.0f);
}

}  // namespace
}  // namespace vl::testing
