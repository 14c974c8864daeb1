// The thrown axe and the enemies' bullets as they meet scenery, enemy bodies and the player.
#include "platform/physics/BoxCollider.h"
#include "player/combat/Bullet.h"
#include "player/combat/ThrowingAxe.h"
#include "player/combat/projectiles/ProjectileFixture.h"

namespace vl::testing {
namespace {

// Throws axes and fires bullets at boxes, ragdoll pieces and the player, then checks where they
// end up, what damage arrives and when they are removed. Helper methods build each projectile from
// a body, a collider and its component, and the tests step frames until a flag or the projectile's
// removal reports the contact. A Ref to the entity is kept wherever the projectile may be
// destroyed, because the component reference cannot be used after that. The impact name ties the
// bullets to a registered template, so impacts can be counted by name.
constexpr const char* kImpact = "TestImpact";

class AxeTest : public ProjectileTest {
protected:
    // An axe at `at` flying along +z at `speed`, without gravity so it flies straight.
    ThrowingAxe& Throw(const Vector3& at, float speed = 15.0f) {
        Entity& e = engine.scene().CreateEntity("Axe");
        e.transform().SetPosition(at);
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.useGravity = false;
        rb.mass = 0.8f;
        rb.SetVelocity({0.0f, 0.0f, speed});
        e.Add<BoxCollider>().size = {0.1f, 0.4f, 0.3f};
        // Added last, so the body and collider are already on the entity when the axe component,
        // which exposes them as rb and cc, arrives.
        return e.Add<ThrowingAxe>();
    }
    // An enemy body of two ragdoll pieces side by side, dynamic so a hit moves them.
    TestEnemyHealth& Body(const Vector3& at, const char* leftTag, const char* rightTag) {
        Entity& root = engine.scene().CreateEntity("Enemy");
        TestEnemyHealth& health = root.Add<TestEnemyHealth>();
        // Pieces 0.5 wide centred at -0.25 and 0.25 meet at the x of the given point, so an axe
        // flying along that x strikes the seam.
        for (float side : {-0.25f, 0.25f}) {
            Entity& piece = Box(side < 0.0f ? "Left" : "Right", at + Vector3(side, 0.0f, 0.0f), {0.5f, 1.0f, 0.5f},
                                side < 0.0f ? leftTag : rightTag);
            piece.transform().SetParent(&root.transform(), true);
            piece.Add<Rigidbody>().useGravity = false;
        }
        // The health sits on the root and not on the pieces, so a hit on a piece has to find it
        // through the parent.
        return health;
    }
};

TEST_F(AxeTest, ItSpinsEndOverEndWithinItsCap) {
    ThrowingAxe& axe = Throw({0.0f, 20.0f, 0.0f});
    Run(20);
    const Vector3 spin = axe.rb->angularVelocity();
    // Spin is measured in world space; turning it into the axe's own axes keeps the check valid
    // however the axe is oriented by then.
    const Vector3 localSpin = axe.transform().InverseTransformDirection(spin);
    EXPECT_GT(std::abs(localSpin.x), 50.0f) << "about its own x axis";
    EXPECT_LT(std::abs(localSpin.y) + std::abs(localSpin.z), 1.0f);
    Run(40);
    EXPECT_LT(axe.rb->angularVelocity().magnitude(), 100.0f + 30.0f) << "held at 100 rad/s plus one frame's spin-up";
}

TEST_F(AxeTest, ItSticksInAWallAndStaysThereUntilItIsGoneTenSecondsAfterTheThrow) {
    Entity& wall = Box("Wall", {0.0f, 1.0f, 3.0f}, {4.0f, 4.0f, 0.4f}, "Wall");
    ThrowingAxe& axe = Throw({0.0f, 1.0f, 0.0f});
    const Ref<Entity> item = axe.entity();
    ASSERT_GE(RunUntil([&] { return axe.hit; }, 60), 0);
    EXPECT_FALSE(axe.hitbody);
    // A kinematic body, a disabled collider and the wall as parent together hold the axe where it
    // struck.
    EXPECT_TRUE(axe.rb->isKinematic);
    EXPECT_FALSE(axe.cc->enabled());
    EXPECT_EQ(axe.transform().parent(), &wall.transform());
    const Vector3 stuckAt = axe.transform().position();
    EXPECT_LT(stuckAt.z, 3.0f);
    Run(static_cast<int>(5.0f * kSecond));
    EXPECT_LT(Vector3::Distance(axe.transform().position(), stuckAt), 1e-4f);
    // The flight to the wall's face at z = 2.8 takes under 0.2 s, so this check falls about 9.8 s
    // after the throw and the next about 10.3 s.
    Run(static_cast<int>(4.6f * kSecond));
    EXPECT_TRUE(Alive(item));
    Run(static_cast<int>(0.5f * kSecond));
    EXPECT_FALSE(Alive(item));
}

TEST_F(AxeTest, StuckInAWallScaledToItsSizeItKeepsItsShapeAndLeavesNothingBehind) {
    // Level walls are unit boxes scaled to their size.
    Entity& wall = engine.scene().CreateEntity("Wall");
    wall.SetTag("Wall");
    wall.transform().SetPosition({0.0f, 1.0f, 3.0f});
    wall.transform().SetLocalScale({4.0f, 4.0f, 0.4f});
    wall.Add<BoxCollider>();
    ThrowingAxe& axe = Throw({0.0f, 1.0f, 0.0f});
    ASSERT_GE(RunUntil([&] { return axe.hit; }, 60), 0);
    // IsChildOf also accepts an object between the axe and the wall; the child count at the end
    // checks that such an object is gone too.
    ASSERT_TRUE(axe.transform().IsChildOf(wall.transform()));
    const Transform& t = axe.transform();
    // TransformVector includes the parents' scale. Under (4, 4, 0.4) an uncorrected child would be
    // stretched or squashed, and a rotated one also sheared, which shows as lengths other than 1
    // or axes no longer at right angles.
    const Vector3 axes[] = {t.TransformVector(Vector3::right()), t.TransformVector(Vector3::up()),
                            t.TransformVector(Vector3::forward())};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].magnitude(), 1.0f, 1e-3f) << "axis " << i << " keeps its length";
        EXPECT_NEAR(Vector3::Dot(axes[i], axes[(i + 1) % 3]), 0.0f, 1e-3f) << "and stays square to the next";
    }
    Run(static_cast<int>(10.0f * kSecond));
    EXPECT_EQ(wall.transform().childCount(), 0);
}

struct PieceCase {
    const char* tag;
    float damage;
};
class AxeBodyTest : public AxeTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(AxeBodyTest, ItHurtsTheEnemyOnceAndHoldsOnToThePieceItHit) {
    // Flying at the seam of two pieces, it touches both in the same step.
    TestEnemyHealth& enemy = Body({0.0f, 1.0f, 3.0f}, GetParam().tag, "enemyragdoll");
    ThrowingAxe& axe = Throw({0.0f, 1.0f, 0.0f});
    ASSERT_GE(RunUntil([&] { return axe.hitbody; }, 60), 0);
    // Half a second more gives a repeated hit time to show up in the damage list.
    Run(30);
    // In the head case the other piece is an ordinary one worth 20, so a single entry of 50 means
    // the head won and the second contact added nothing.
    EXPECT_EQ(enemy.taken, std::vector<float>{GetParam().damage});
    ASSERT_NE(axe.transform().parent(), nullptr);
    Entity& piece = axe.transform().parent()->entity();
    // Either piece is accepted, as the order of two contacts in one step is not fixed here.
    EXPECT_TRUE(piece.name() == "Left" || piece.name() == "Right");
    EXPECT_GT(piece.Get<Rigidbody>()->velocity().z, 3.0f) << "the piece takes the axe's momentum";
    EXPECT_LT(Vector3::Distance(axe.transform().position(), piece.transform().position()), 0.6f)
        << "it moves with the piece";
}

INSTANTIATE_TEST_SUITE_P(Pieces, AxeBodyTest,
                         ::testing::Values(PieceCase{"enemyragdoll", 20.0f}, PieceCase{"enemyragdollhead", 50.0f}));

class BulletTest : public ProjectileTest {
protected:
    // An empty template makes an impact a bare entity that can be found and counted by name.
    BulletTest() { Templates::Register(kImpact, [](Entity&) {}); }
    Bullet& Fire(const Vector3& at, const Vector3& direction, float destroyAfter = 3.0f) {
        Entity& e = engine.scene().CreateEntity("Bullet");
        // Direction is given through the rotation alone; no velocity is set here, since the bullet
        // takes its own speed along its facing.
        e.transform().SetPositionAndRotation(at, Quaternion::LookRotation(direction));
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.useGravity = false;
        e.Add<BoxCollider>().size = {0.05f, 0.05f, 0.3f};
        Bullet& b = e.Add<Bullet>();
        b.Impact = kImpact;
        // Set after Add but before the first frame, so the bullet must not use its lifetime while
        // it is being added.
        b.destroyAfter = destroyAfter;
        return b;
    }
};

TEST_F(BulletTest, ItHurtsThePlayerByItsDamageEvenInsideTheInvincibilityAfterAMeleeHit) {
    SpawnPlayer();
    Floor();
    Run(30);
    const Ref<Entity> shot = Fire({0.0f, 1.0f, 3.0f}, {0.0f, 0.0f, -1.0f}).entity();
    // The blow comes after the shot is created so that its half-second window is still open on
    // arrival: about 2.5 m at 10 m/s takes 0.25 s. Health goes from 100 to 70 here and to 60 with
    // the bullet's 10.
    vitals().TakeDamageCamShake(30.0f, 1.0f, 1.0f);
    ASSERT_TRUE(vitals().invincible);
    ASSERT_GE(RunUntil([&] { return !Alive(shot); }, 30), 0);
    EXPECT_TRUE(vitals().invincible) << "the bullet arrived inside the window";
    EXPECT_FLOAT_EQ(vitals().Health, 60.0f);
    ASSERT_EQ(Count(kImpact), 1);
    const Transform& impact = Scene::Find(kImpact)->transform();
    EXPECT_NEAR(impact.position().z, 0.5f, 0.2f) << "on the capsule's front";
    EXPECT_GT(impact.forward().z, 0.9f) << "looking back along the contact normal";
}

TEST_F(BulletTest, ItFliesAtItsSpeedAndIsRemovedAfterItsLifetimeWhenItMeetsNothing) {
    Bullet& bullet = Fire({0.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.5f);
    const Ref<Entity> shot = bullet.entity();
    Run(2);
    EXPECT_NEAR(bullet.rb->velocity().x, 10.0f, 1e-3f);
    // About 0.45 s after firing the bullet still lives; the next check is at about 0.55 s, past
    // its 0.5 s lifetime.
    Run(static_cast<int>(0.42f * kSecond));
    EXPECT_TRUE(Alive(shot));
    Run(static_cast<int>(0.1f * kSecond));
    EXPECT_FALSE(Alive(shot));
    EXPECT_EQ(Count(kImpact), 0);
}

TEST_F(BulletTest, AgainstAWallItLeavesOneImpactAndIsGone) {
    Box("Wall", {0.0f, 1.0f, 2.0f}, {4.0f, 4.0f, 0.2f}, "Wall");
    const Ref<Entity> shot = Fire({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).entity();
    // The wall's face at z = 1.9 is reached in about 0.19 s, far short of the three-second
    // lifetime, so it is the hit that removes the bullet.
    ASSERT_GE(RunUntil([&] { return !Alive(shot); }, 30), 0);
    EXPECT_EQ(Count(kImpact), 1);
}

}  // namespace
}  // namespace vl::testing
