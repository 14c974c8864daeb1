// The play scenes that offer a power-up: each has one station, wired to the player and its icons, with
// exactly one of slow time and dash on offer once the scene runs. A level's station offers at random
// unless its piece says it offers what is picked up; anything else it says is reported once.
#include <string>

#include "content/Content.h"
#include "content/CourseScene.h"
#include "content/LevelBuilder.h"
#include "content/RangeScene.h"
#include "flow/LevelFormat.h"
#include "flow/SettingsFixture.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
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

struct OffersCase {
    const char* options;
    bool fromPickups;
    int warnings;
};

class StationOffers : public SettingsTest, public ::testing::WithParamInterface<OffersCase> {
protected:
    StationOffers() { content::RegisterAll(engine); }
};

TEST_P(StationOffers, TheStationPieceSaysWhereItsOffersComeFrom) {
    const OffersCase& c = GetParam();
    LogCapture log;
    (void)content::BuildLevel(engine.scene(),
                              level::Parse(std::string("0#Offers#me#Floor|0,-0.5,0|0,0,0|10,1,10#"
                                                       "Start|0,0,0|0,0,0|1,1,1#Powerup|0,0,0|0,0,0|1,1,1") +
                                           c.options));
    Run(2);
    const Powerup* station = Scene::Find<Powerup>();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->fromPickups, c.fromPickups);
    EXPECT_EQ(station->offering(), !c.fromPickups);
    int warned = 0;
    for (const LogLine& line : log.Lines()) warned += line.text.find("offers=") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warned, c.warnings);
}

// A pickup placed in a level without a station has nothing to hand over to, and says so once.
TEST_F(StationOffers, APickupWithoutAStationSaysSoOnce) {
    LogCapture log;
    (void)content::BuildLevel(engine.scene(),
                              level::Parse("0#Lone#me#Floor|0,-0.5,0|0,0,0|10,1,10#"
                                           "Start|0,0,0|0,0,0|1,1,1#DashPickup|0,0,0|0,0,0|1,1,1"));
    Run(5);
    int warned = 0;
    for (const LogLine& line : log.Lines())
        warned += line.text.find("finds no Powerup") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warned, 1);
}

INSTANTIATE_TEST_SUITE_P(Options, StationOffers,
                         ::testing::Values(OffersCase{"", false, 0}, OffersCase{"|offers=pickups", true, 0},
                                           OffersCase{"|offers=later", false, 1},
                                           OffersCase{"|offers=", false, 1}));

}  // namespace
}  // namespace vl::testing
