// The Arena's power-ups as a player meets them: nothing is held at the start, so the fire key fires
// only the gun; walking into a pickup hands its power-up over, the fire key then uses it, and the
// pickup lies there again a while later. One power-up is held at a time.
#include <string>

#include "content/ArenaScene.h"
#include "content/Content.h"
#include "content/PowerupTemplate.h"
#include "flow/Levelmanager.h"
#include "flow/SettingsFixture.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/Powerup.h"
#include "player/combat/PowerupPickup.h"

namespace vl::testing {
namespace {

constexpr int kWalkFrames = 6 * 60;  // a few seconds' walk is plenty from the start to either pickup

class ArenaPowerup : public SettingsTest {
protected:
    ArenaPowerup() {
        content::RegisterAll(engine);
        EXPECT_TRUE(engine.LoadNow(content::kArenaSceneName));
        Run(20);  // landed
        station = Scene::Find<Powerup>();
        for (const char* name : {content::kSlowTimePickupTemplate, content::kDashPickupTemplate}) {
            Entity* e = engine.scene().FindEntity(name);
            pickups.push_back(e != nullptr ? e->Get<PowerupPickup>() : nullptr);
        }
        EXPECT_TRUE(station && station->Timepowerup && station->DashPowerUp && station->Dashcollider);
        EXPECT_TRUE(pickups[0] && pickups[1]);
    }
    ~ArenaPowerup() override { Input::ReleaseAll(InputFeed::Scripted); }

    Rigidbody& Body() const { return *Scene::Find<Levelmanager>()->PlayerMovement->Get<Rigidbody>(); }
    PowerupPickup& Pickup(Powerup::Kind kind) const {
        return *pickups[kind == Powerup::Kind::SlowTime ? 0 : 1];
    }

    // Steers with the movement stick towards the pickup, as a player would (the view looks down +z and
    // stays there), until `done` or the walk runs out; the stick is let go either way.
    template <typename Done>
    void WalkTo(const PowerupPickup& target, Done done) {
        for (int i = 0; i < kWalkFrames && !done(); ++i) {
            Vector3 to = target.transform().position() - Body().transform().position();
            to.y = 0.0f;
            const Vector3 stick = to.magnitude() > 1.0f ? to.normalized() : to;
            Input::FeedAxis("Horizontal", stick.x, InputFeed::Scripted);
            Input::FeedAxis("Vertical", stick.z, InputFeed::Scripted);
            Run(1);
        }
        Input::FeedAxis("Horizontal", 0.0f, InputFeed::Scripted);
        Input::FeedAxis("Vertical", 0.0f, InputFeed::Scripted);
        Run(1);
    }
    void PressFire() {
        Input::FeedKey(KeyCode::kG, true, InputFeed::Scripted);
        Run(1);
        Input::FeedKey(KeyCode::kG, false, InputFeed::Scripted);
    }
    [[nodiscard]] bool Offered(Powerup::Kind kind) const {
        return (kind == Powerup::Kind::SlowTime ? station->Timepowerup : station->DashPowerUp)->activeSelf();
    }

    Powerup* station = nullptr;
    std::vector<PowerupPickup*> pickups;
};

TEST_F(ArenaPowerup, NothingIsHeldAtTheStartSoTheFireKeyOnlyShoots) {
    EXPECT_TRUE(station->fromPickups);
    EXPECT_FALSE(station->offering());
    PressFire();
    Run(5);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(station->slowTimeLeft(), 0.0f);
    EXPECT_FALSE(station->Dashcollider->activeSelf());
    EXPECT_LT(Body().velocity().magnitude(), 10.0f);
    // Nor does one turn up by itself later: offers come from the pickups alone.
    RunSeconds(Powerup::kRechargeTime + 1.0f);
    EXPECT_FALSE(station->offering());
}

class ArenaPowerupKinds : public ArenaPowerup, public ::testing::WithParamInterface<Powerup::Kind> {};

TEST_P(ArenaPowerupKinds, WalkingIntoThePickupHandsItOverAndTheFireKeyUsesIt) {
    const Powerup::Kind kind = GetParam();
    PowerupPickup& pickup = Pickup(kind);
    ASSERT_TRUE(pickup.gfx->activeSelf()) << "lying there to be found";
    WalkTo(pickup, [&] { return pickup.taken(); });
    ASSERT_TRUE(pickup.taken()) << "never reached from the start";
    EXPECT_TRUE(Offered(kind));
    EXPECT_FALSE(Offered(kind == Powerup::Kind::SlowTime ? Powerup::Kind::Dash : Powerup::Kind::SlowTime));
    EXPECT_FALSE(pickup.gfx->activeSelf());

    Run(10);  // at rest again
    PressFire();
    EXPECT_FALSE(station->offering()) << "used up";
    if (kind == Powerup::Kind::SlowTime) {
        EXPECT_GT(station->slowTimeLeft(), 0.0f);
        EXPECT_FLOAT_EQ(Time::Scale(), Powerup::kSlowTimeScale);
        Run(60);
        EXPECT_FLOAT_EQ(Time::Scale(), Powerup::kSlowTimeScale) << "held for real seconds, not one frame";
        Run(static_cast<int>(Powerup::kSlowTimeDuration * 60.0f));
        EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    } else {
        EXPECT_TRUE(station->Dashcollider->activeSelf());
        const Vector3 v = Body().velocity();
        EXPECT_GT(Vector3::Dot(v, Body().transform().forward()), 0.8f * Powerup::kDashSpeed);
        RunSeconds(Powerup::kDashTime + 0.1f);
        EXPECT_FALSE(station->Dashcollider->activeSelf());
    }
    // It lies there again after its delay (the player has moved off it, or dashed away).
    RunSeconds(pickup.returnDelay + 0.5f);
    EXPECT_TRUE(pickup.gfx->activeSelf());
    EXPECT_FALSE(station->offering()) << "until it is walked into again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArenaPowerupKinds,
                         ::testing::Values(Powerup::Kind::SlowTime, Powerup::Kind::Dash),
                         [](const auto& info) {
                             return std::string(info.param == Powerup::Kind::SlowTime ? "SlowTime" : "Dash");
                         });

// Holding slow time, the dash is left lying; standing on it, the player gets it once slow time is used.
TEST_F(ArenaPowerup, OnePowerupIsHeldAtATime) {
    PowerupPickup& slow = Pickup(Powerup::Kind::SlowTime);
    PowerupPickup& dash = Pickup(Powerup::Kind::Dash);
    WalkTo(slow, [&] { return slow.taken(); });
    ASSERT_TRUE(slow.taken());
    WalkTo(dash, [&] {
        return Vector3::Distance(Body().transform().position(), dash.transform().position()) < 1.2f;
    });
    Run(5);
    EXPECT_FALSE(dash.taken());
    EXPECT_TRUE(dash.gfx->activeSelf());
    EXPECT_TRUE(Offered(Powerup::Kind::SlowTime));

    PressFire();
    ASSERT_GT(station->slowTimeLeft(), 0.0f);
    for (int i = 0; i < 600 && !dash.taken(); ++i) Run(1);
    EXPECT_TRUE(dash.taken());
    EXPECT_TRUE(Offered(Powerup::Kind::Dash));
}

}  // namespace
}  // namespace vl::testing
