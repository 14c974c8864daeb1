// Hold or toggle for crouching, as a player meets it: scripted presses of the crouch key on the real
// player standing on a floor.
#include "MovementFixture.h"
#include "player/movement/HoldToggle.h"

namespace vl::testing {
namespace {

class HoldToggleTest : public MovementTest {
protected:
    // Presses and lets go of crouch, then waits; returns whether the player crouches afterwards.
    bool CrouchedAfterATap() {
        Hold(kCrouch);
        Run(3);
        Hold(kCrouch, false);
        Run(30);
        return c->IsCrouch;
    }
};

TEST_F(HoldToggleTest, HoldCrouchesOnlyWhileHeldAndToggleLatchesUntilTheNextPress) {
    Floor();
    SpawnPlayer();
    Run(10);
    // Hold, the default: crouching lasts as long as the key.
    HoldToggle::ApplyCrouch();
    Hold(kCrouch);
    Run(3);
    EXPECT_TRUE(c->IsCrouch);
    Hold(kCrouch, false);
    Run(30);
    EXPECT_FALSE(c->IsCrouch);

    HoldToggle::Store(HoldToggle::kCrouchKey, true);
    EXPECT_EQ(Prefs::GetInt(HoldToggle::kCrouchKey), 1);
    EXPECT_TRUE(CrouchedAfterATap());
    EXPECT_TRUE(c->IsCrouch) << "still crouched a second later";
    Run(60);
    EXPECT_TRUE(c->IsCrouch);
    EXPECT_FALSE(CrouchedAfterATap());

    // Back to hold while latched: the player stands up at once.
    EXPECT_TRUE(CrouchedAfterATap());
    HoldToggle::Store(HoldToggle::kCrouchKey, false);
    Run(30);
    EXPECT_FALSE(c->IsCrouch);
    EXPECT_FALSE(CrouchedAfterATap());
}

}  // namespace
}  // namespace vl::testing
