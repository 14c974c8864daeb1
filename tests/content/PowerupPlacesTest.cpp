// The play scenes that offer a power-up: each has one station, wired to the player and its icons, with
// exactly one of slow time and dash on offer once the scene runs.
#include "content/Content.h"
#include "content/CourseScene.h"
#include "content/RangeScene.h"
#include "flow/SettingsFixture.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "player/combat/Powerup.h"

namespace vl::testing {
namespace {

class PowerupPlaces : public SettingsTest, public ::testing::WithParamInterface<const char*> {
protected:
    PowerupPlaces() { content::RegisterAll(engine); }
};

TEST_P(PowerupPlaces, TheSceneOffersOnePowerupAtATime) {
    ASSERT_TRUE(engine.LoadNow(GetParam()));
    Run(10);
    std::vector<Powerup*> stations;
    Scene::FindAll<Powerup>(stations);
    ASSERT_EQ(stations.size(), 1u);
    const Powerup& p = *stations.front();
    ASSERT_TRUE(p.player && p.Timepowerup && p.DashPowerUp && p.Dashcollider);
    EXPECT_NE(p.Timepowerup->activeSelf(), p.DashPowerUp->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scenes, PowerupPlaces,
                         ::testing::Values(content::kCourseSceneName, content::kRangeSceneName));

}  // namespace
}  // namespace vl::testing
