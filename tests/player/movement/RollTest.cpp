#include "TraversalFixture.h"

#include "platform/anim/Animator.h"

namespace vl::testing {
namespace {

struct LandingCase {
    float fall;     // m/s down just before touchdown
    float forward;  // m/s along the body's forward
    const char* state;  // arms state played after the landing, or "" for none
};

class LandingTest : public TraversalTest, public ::testing::WithParamInterface<LandingCase> {};

// Thrown down at the floor from 2 m up: only a fall faster than 15 m/s with some forward or backward
// motion rolls, and the roll's direction follows that motion.
TEST_P(LandingTest, FastFallsRollTheWayThePlayerMoved) {
    const LandingCase& k = GetParam();
    Floor();
    SpawnPlayer({0.0f, 2.0f, 0.0f});
    Run(2);
    body().SetVelocity({0.0f, -k.fall, k.forward});
    bool rolled = false, rolledOther = false;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        const AnimatorStateInfo s = rolling().anim->GetCurrentStateInfo(0);
        const bool roll = s.IsName("Roll") || s.IsName("RollBackWards");
        if (roll && *k.state != '\0' && s.IsName(k.state)) rolled = true;
        else if (roll) rolledOther = true;
    }
    EXPECT_EQ(rolled, *k.state != '\0');
    EXPECT_FALSE(rolledOther);
}

INSTANTIATE_TEST_SUITE_P(Falls, LandingTest, ::testing::Values(
    LandingCase{20.0f, 3.0f, "Roll"},
    LandingCase{20.0f, -3.0f, "RollBackWards"},
    LandingCase{20.0f, 0.0f, ""},
    LandingCase{10.0f, 3.0f, ""}));

}  // namespace
}  // namespace vl::testing
