// Interpolated bodies are drawn between their last two physics steps; the simulation never sees it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/core/Transform.h"

namespace vl::test {
namespace {

class SmoothMotion : public PhysicsTest, public ::testing::WithParamInterface<float> {
protected:
    SmoothMotion() { Physics::SetGravity({0, 0, 0}); }

    // A ball coasting along z at 6 m/s carrying a camera 0.7 m above it.
    Rigidbody& Runner(RigidbodyInterpolation interpolation) {
        Rigidbody& rb = DynamicSphere("runner", {0, 1, 0}, 0.4f);
        rb.interpolation = interpolation;
        rb.SetVelocity({0, 0, 6});
        Entity& camera = scene().CreateEntity("Camera", &rb.transform());
        camera.transform().SetLocalPosition({0, 0.7f, 0});
        camera_ = &camera.transform();
        return rb;
    }
    // How far the drawn camera moves along z in each of `frames` frames of `frameTime`.
    std::vector<float> DrawnAdvances(float frameTime, int frames) {
        std::vector<float> out;
        float last = camera_->drawnPosition().z;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(frameTime);
            const float z = camera_->drawnPosition().z;
            out.push_back(z - last);
            last = z;
        }
        return out;
    }
    static float LargestFrameToFrameChange(const std::vector<float>& advances) {
        float largest = 0.0f;
        for (size_t i = 1; i < advances.size(); ++i) largest = std::max(largest, std::fabs(advances[i] - advances[i - 1]));
        return largest;
    }

    Transform* camera_ = nullptr;
};

TEST_P(SmoothMotion, DrawnCameraAdvancesEveryFrameAtAnEvenPace) {
    const float frameTime = 1.0f / GetParam();
    Runner(RigidbodyInterpolation::Interpolate);
    engine.RunFrames(10, frameTime);
    const std::vector<float> advances = DrawnAdvances(frameTime, static_cast<int>(GetParam()));
    const float expected = 6.0f * frameTime;
    EXPECT_GT(*std::min_element(advances.begin(), advances.end()), 0.0f);
    EXPECT_LT(LargestFrameToFrameChange(advances), 0.02f * expected);
    EXPECT_NEAR(advances[advances.size() / 2], expected, 0.02f * expected);
}

TEST_P(SmoothMotion, WithoutInterpolationTheCameraStallsOrJumps) {
    // What the drawn pose is for: the simulated pose only moves when a step runs.
    const float frameTime = 1.0f / GetParam();
    Runner(RigidbodyInterpolation::None);
    engine.RunFrames(10, frameTime);
    const std::vector<float> advances = DrawnAdvances(frameTime, static_cast<int>(GetParam()));
    EXPECT_GT(LargestFrameToFrameChange(advances), 0.5f * 6.0f * frameTime);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, SmoothMotion, ::testing::Values(60.0f, 144.0f));

// A stack of boxes falling over, run in its own engine; the final simulated positions.
std::vector<Vector3> TopplingStack(RigidbodyInterpolation interpolation) {
    Engine engine;
    Physics::ResetSettings();
    Entity& floor = engine.scene().CreateEntity("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {20, 1, 20};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        Entity& e = engine.scene().CreateEntity("box");
        e.transform().SetPosition({static_cast<float>(i) * 0.3f, 1.0f + static_cast<float>(i) * 1.1f, 0});
        e.Add<BoxCollider>();
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.interpolation = interpolation;
        bodies.push_back(&rb);
    }
    engine.RunFrames(150, 1.0f / 60.0f);
    std::vector<Vector3> out;
    for (Rigidbody* rb : bodies) out.push_back(rb->transform().position());
    return out;
}

TEST(SmoothMotionDeterminism, InterpolationChangesNothingTheSimulationSees) {
    const std::vector<Vector3> plain = TopplingStack(RigidbodyInterpolation::None);
    const std::vector<Vector3> smooth = TopplingStack(RigidbodyInterpolation::Interpolate);
    ASSERT_EQ(plain.size(), smooth.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].x, smooth[i].x);
        EXPECT_EQ(plain[i].y, smooth[i].y);
        EXPECT_EQ(plain[i].z, smooth[i].z);
    }
    EXPECT_LT(plain[3].y, 4.0f);  // the stack really fell
}

TEST_F(SmoothMotion, GameCodeMovesAndTurnsAreDrawnAtOnce) {
    Rigidbody& rb = Runner(RigidbodyInterpolation::Interpolate);
    engine.RunFrames(7, 1.0f / 60.0f);
    // A teleport and a turn from a frame tick (a respawn, the look): drawn where they put the
    // body, less at most one step of its own travel.
    rb.transform().SetPosition({50, 1, 50});
    rb.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
    engine.Frame(0.0f);
    const Vector3 drawn = rb.transform().drawnPosition();
    EXPECT_NEAR(drawn.x, 50.0f, 1e-4f);
    EXPECT_LE(50.0f - drawn.z, 6.0f * Time::FixedDelta() + 1e-4f);
    EXPECT_GE(50.0f - drawn.z, 0.0f);
    EXPECT_LT(Quaternion::Angle(rb.transform().drawnRotation(), rb.transform().rotation()), 0.01f);
    // The child is carried with it: the camera stays 0.7 m above the drawn body.
    EXPECT_NEAR((camera_->drawnPosition() - drawn).y, 0.7f, 1e-4f);
}

TEST_F(SmoothMotion, SwitchingInterpolationOffOrDisablingTheBodyDrawsItWhereItIs) {
    Rigidbody& rb = Runner(RigidbodyInterpolation::Interpolate);
    engine.RunFrames(7, 1.0f / 60.0f);
    ASSERT_TRUE(rb.transform().hasDrawnPose());
    rb.interpolation = RigidbodyInterpolation::None;
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(rb.transform().hasDrawnPose());
    EXPECT_EQ(camera_->drawnPosition().z, camera_->position().z);

    rb.interpolation = RigidbodyInterpolation::Interpolate;
    engine.RunFrames(7, 1.0f / 60.0f);
    ASSERT_TRUE(rb.transform().hasDrawnPose());
    rb.SetEnabled(false);
    EXPECT_FALSE(rb.transform().hasDrawnPose());
}

}  // namespace
}  // namespace vl::test
