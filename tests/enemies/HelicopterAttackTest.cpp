// The attack helicopter as the player meets it: it climbs to its flying height and closes in, turning
// its open door to the player, announced by its caption; the door gunner fires bullets of 10 that lead
// the player's motion by a second; out of sight it climbs away and is gone.
#include <algorithm>
#include <cmath>

#include "audio/Captions.h"
#include "enemies/HelicopterFixture.h"
#include "platform/core/Log.h"

namespace vl::testing {
namespace {

constexpr float kHeight = 16.0f;  // m, the template's flying height

class HelicopterAttackTest : public HelicopterTest {};

TEST_F(HelicopterAttackTest, ItClimbsClosesInAndTurnsItsDoorToThePlayerUnderItsCaption) {
    Field();
    Captions::SetEnabled(true);
    Captions::Clear();
    AttackHelicopter& heli = Helicopter({90.0f, 10.0f, 0.0f});
    const Ref<Entity> root = &heli.entity();
    float largestStep = 0.0f;  // m in one frame: it flies, it is never lifted while it builds up speed
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const Vector3 before = heli.transform().position();
        Run(1);
        largestStep = std::max(largestStep, Vector3::Distance(before, heli.transform().position()));
    }
    ASSERT_TRUE(root);
    EXPECT_LT(largestStep, 0.5f);
    const Vector3 at = heli.transform().position();
    Vector3 toPlayer = player->transform().position() - at;
    toPlayer.y = 0.0f;
    EXPECT_LT(toPlayer.magnitude(), 30.0f) << "closed in from 90 m";
    EXPECT_GT(at.y, kHeight - 4.0f) << "at about its flying height";
    EXPECT_LT(at.y, kHeight + 12.0f);
    const Vector3 door = heli.transform().Find(content::kGunnerBodyPath)->forward();  // the gunner looks out
    EXPECT_GT(Vector3::Dot(door, toPlayer.normalized()), 0.8f) << "the door side faces the player";
    bool captioned = false;
    for (const Caption& line : Captions::Current()) captioned = captioned || line.text == "Helicopter approaching";
    EXPECT_TRUE(captioned);
    EXPECT_FALSE(heli.Crashing);
}

TEST_F(HelicopterAttackTest, TheGunnerHitsAPlayerInSightForTenAShot) {
    Field();
    AttackHelicopter& heli = Helicopter({22.0f, kHeight, 0.0f});
    heli.accuracy = 0.0f;
    vitals().HpRegenRate = 0.0f;
    Run(60 * 4);
    ASSERT_TRUE(heli.LineOfSight);
    const float lost = 100.0f - vitals().Health;
    EXPECT_GE(lost, 30.0f) << "several shots met the player standing still";
    EXPECT_FLOAT_EQ(std::fmod(lost, 10.0f), 0.0f) << "10 a shot";
}

// A target gliding at a steady velocity in place of the player: the shot leads it by one second.
TEST_F(HelicopterAttackTest, EachShotAimsWhereThePlayerWillBeASecondLater) {
    Field();
    Entity& target = engine.scene().CreateEntity("Glider");
    target.transform().SetPosition({0.0f, 2.0f, -6.0f});
    Rigidbody& glide = target.Add<Rigidbody>();
    glide.useGravity = false;
    glide.SetVelocity({0.0f, 0.0f, 4.0f});
    hub->PlayerMovement = &target;
    hub->playerRB = &glide;
    Templates::Register("RecordedBullet", [](Entity& e) { e.Add<Bullet>().damage = 1; });
    AttackHelicopter& heli = Helicopter({24.0f, kHeight, 0.0f});
    heli.Bullet = "RecordedBullet";
    heli.accuracy = 0.0f;
    std::vector<Bullet*> bullets;
    ASSERT_TRUE(RunUntil(4.0f, [&] {
        Scene::FindAll<Bullet>(bullets);
        return !bullets.empty();
    }));
    const Bullet& shot = *bullets.front();
    const Vector3 from = shot.transform().position();
    EXPECT_LT(Vector3::Distance(from, heli.muzzle->transform().position()), 1e-3f) << "from the muzzle";
    const Vector3 lead = (target.transform().position() + glide.velocity() - from).normalized();
    EXPECT_GT(Vector3::Dot(shot.transform().forward(), lead), 0.9999f);
    EXPECT_EQ(shot.damage, 10);
}

TEST_F(HelicopterAttackTest, OutOfSightForFifteenSecondsItClimbsAwayAndAtTwentyItIsGone) {
    Field();
    Box("Roof", {0.0f, 3.5f, 0.0f}, {80.0f, 0.5f, 80.0f}, "Wall");
    AttackHelicopter& heli = Helicopter({30.0f, kHeight, 0.0f});
    const Ref<Entity> root = &heli.entity();
    Run(60 * 14);
    ASSERT_TRUE(root);
    EXPECT_FALSE(heli.LineOfSight);
    EXPECT_FLOAT_EQ(vitals().Health, 100.0f) << "no shot without sight";
    const float before = heli.transform().position().y;
    Run(60 * 3);  // 17 s
    ASSERT_TRUE(root);
    EXPECT_GT(heli.transform().position().y, before + 20.0f) << "climbing away";
    Run(60 * 3 + 30);  // 20.5 s
    EXPECT_FALSE(root);
}

TEST_F(HelicopterAttackTest, RespawningThePlayerRemovesTheHelicopter) {
    Field();
    const Ref<Entity> root = &Helicopter({40.0f, kHeight, 0.0f}).entity();
    Run(10);
    vitals().Respawn();
    Run(1);
    EXPECT_FALSE(root);
}

}  // namespace
}  // namespace vl::testing
