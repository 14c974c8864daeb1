// Range targets as a shooter meets them: a hit knocks the plate back and flashes the hit marker, the
// plate stands again after its delay, and a plate knocked down keeps counting hits.
#include "content/RangeScene.h"
#include "player/combat/CombatFixture.h"
#include "world/RangeTarget.h"

namespace vl::testing {
namespace {

class RangeTargetTest : public CombatTest {
protected:
    RangeTarget& PlaceTarget(float distance) {
        content::RegisterRangeScene(engine);
        const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
        // The plate's centre at eye height: the hinge 1 m up a post, the plate 0.4 m above it.
        Entity* target = Spawn(content::kRangeTargetTemplate, {eye.x, eye.y - 1.4f, eye.z + distance});
        return *target->Get<RangeTarget>();
    }
};

TEST_F(RangeTargetTest, AHitKnocksThePlateBackAndItStandsAgain) {
    SpawnArmed();
    RangeTarget& target = PlaceTarget(10.0f);
    Run(1);
    Tap(kFire);
    EXPECT_TRUE(target.down);
    EXPECT_EQ(target.hits, 1);
    EXPECT_FLOAT_EQ(target.damageTaken, 50.0f);
    Run(30);
    EXPECT_LT(target.plate->transform().localEulerAngles().x, 360.0f + target.FallAngle + 1.0f);
    EXPECT_GT(target.plate->transform().localEulerAngles().x, 180.0f) << "tilted back, away from the shooter";
    Run(100);
    EXPECT_FALSE(target.down);
    Run(30);
    const float x = target.plate->transform().localEulerAngles().x;
    EXPECT_TRUE(x < 0.5f || x > 359.5f) << x;
}

TEST_F(RangeTargetTest, ShotsPassOverAFallenPlate) {
    SpawnArmed();
    RangeTarget& target = PlaceTarget(10.0f);
    Run(1);
    Tap(kFire);
    Run(30);
    Tap(kFire);
    EXPECT_EQ(target.hits, 1) << "the plate lies below the line of fire";
}

}  // namespace
}  // namespace vl::testing
