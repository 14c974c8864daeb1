// The drawn camera on a straight run, at the display rates players use: it moves every frame though
// the physics steps at 50 Hz, and at an even pace, since every step gets the same push whatever the
// frames around it did.
#include <algorithm>
#include <cmath>
#include <vector>

#include "MovementFixture.h"
#include "platform/core/Transform.h"

namespace vl::testing {
namespace {

class SmoothRun : public MovementTest, public ::testing::WithParamInterface<float> {};

TEST_P(SmoothRun, DrawnCameraAdvancesEveryFrameAtAnEvenPace) {
    const float frameTime = 1.0f / GetParam();
    Floor();
    SpawnPlayer({0.0f, 0.0f, -15.0f});
    engine.RunFrames(static_cast<int>(0.2f / frameTime), frameTime);
    Axis("Vertical", 1.0f);
    engine.RunFrames(static_cast<int>(2.0f / frameTime), frameTime);  // well into the run
    const Transform& camera = *player->transform().Find("LookRotator/CameraShake/MainCamera");
    std::vector<float> advances;
    float last = camera.drawnPosition().z;
    for (int i = 0; i < static_cast<int>(GetParam() / 2.0f); ++i) {
        engine.Frame(frameTime);
        const float z = camera.drawnPosition().z;
        advances.push_back(z - last);
        last = z;
    }
    float mean = 0.0f;
    float largestChange = 0.0f;
    for (size_t i = 0; i < advances.size(); ++i) {
        EXPECT_GT(advances[i], 0.0f) << "frame " << i;
        mean += advances[i] / static_cast<float>(advances.size());
        if (i > 0) largestChange = std::max(largestChange, std::fabs(advances[i] - advances[i - 1]));
    }
    EXPECT_GT(mean, 3.0f * frameTime);  // really running
    EXPECT_LT(largestChange, 0.02f * mean);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, SmoothRun, ::testing::Values(60.0f, 144.0f));

}  // namespace
}  // namespace vl::testing
