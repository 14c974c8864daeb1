// Melee as a player meets it: the attack button starts the blows, their clips switch the hit volumes on
// and off, and what the volumes touch takes damage and pushes.
#include "CombatFixture.h"
#include "platform/anim/Animator.h"
#include "player/combat/AttackColliderDetect.h"
#include "player/combat/MeleeInput.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/SecondaryWeapons.h"

namespace vl::testing {
namespace {

// A gunman as the disarm meets it: the action windows it was put in; armed until told otherwise.
class TestGunman : public EnemyActionEntry {
    VL_COMPONENT(TestGunman)
public:
    void Alerted() override {}
    void Action(float time) override { actions.push_back(time); }
    [[nodiscard]] const char* DisarmState() const override { return armed ? "DisarmPistol" : nullptr; }
    bool armed = true;
    std::vector<float> actions;
};

class MeleeTest : public CombatTest {
protected:
    PlayerAttack& attack() const { return *player->GetInChildren<PlayerAttack>(true); }
    MeleeInput& melee() const { return *player->GetInChildren<MeleeInput>(true); }
    Animator& bodyAnim() const { return *attack().PlayerAnim; }
    Animator& legsAnim() const { return *attack().legs; }
    Entity& Volume(const char* name) const {
        for (const char* reach : {"PunchReach/", "KickReach/"})
            if (Transform* t = player->transform().Find(std::string("LookRotator/MeleeReach/") + reach + name))
                return t->entity();
        ADD_FAILURE() << "no hit volume " << name;
        return *player;
    }
    void PressAttack() {
        Input::FeedButton("Fire2", true, InputFeed::Scripted);
        Run(1);
        Input::FeedButton("Fire2", false, InputFeed::Scripted);
    }
    void StandOnFloor() {
        Floor();
        SpawnPlayer();
        Run(20);
    }
    // A body 0.6 m deep whose near face is `nearFace` metres ahead of the eye, standing on the floor.
    TestEnemyHealth& Dummy(const char* name, float nearFace, const char* tag = "enemy") {
        const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
        Entity& e = Box(name, {eye.x, 0.9f, eye.z + nearFace + 0.3f}, {0.6f, 1.8f, 0.6f}, tag);
        return e.Add<TestEnemyHealth>();
    }
    // Runs until the volume has been switched on and off again; returns the frames it was on.
    int FramesOn(Entity& volume, int limit = 60) {
        int on = 0;
        for (int i = 0; i < limit; ++i) {
            Run(1);
            if (volume.activeSelf()) ++on;
            else if (on > 0) break;
        }
        return on;
    }
};

TEST_F(MeleeTest, AttackFlagsFollowTheBodyAndLegStates) {
    StandOnFloor();
    struct Case {
        const char* state;
        bool legs;
        bool attacking;
    };
    const Case cases[] = {{"Punch1", false, true},   {"Punch2", false, true},     {"KickCam", false, true},
                          {"SlideKick", false, true}, {"TraversalKickLCam", false, true}, {"Roll", false, true},
                          {"HardLand", false, true}, {"RollLeg", true, true},     {"Dash", false, false},
                          {"Climb", false, false},   {"Kick", true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        (k.legs ? legsAnim() : bodyAnim()).Play(k.state, 0, 0.0f);
        Run(1);
        EXPECT_EQ(attack().isatk, k.attacking);
        EXPECT_EQ(c->IsAttack, k.attacking);
        bodyAnim().Play("Idle", 0, 0.0f);
        legsAnim().Play("Idle/Walk", 0, 0.0f);
        Run(1);
        EXPECT_FALSE(attack().isatk);
    }
}

TEST_F(MeleeTest, AnAttackRequestCountsAsAttackingUntilItsStateBegins) {
    StandOnFloor();
    attack().AttackInput = true;
    Run(10);
    EXPECT_TRUE(c->IsAttack);
    EXPECT_FALSE(attack().isatk);
    EXPECT_TRUE(attack().AttackInput);
    bodyAnim().Play("Punch1", 0, 0.0f);
    Run(1);
    EXPECT_TRUE(attack().isatk);
    EXPECT_FALSE(attack().AttackInput);
    Run(40);  // the punch has ended
    EXPECT_FALSE(c->IsAttack);
    attack().SetEnabled(false);
    EXPECT_FALSE(attack().isatk);
}

// Each blow's volume is live only between its clip's two hooks, and reaches as far as its blow.
TEST_F(MeleeTest, EachBlowHitsWithinItsReachOnlyBetweenItsHooks) {
    struct Case {
        MeleeInput::Move move;
        const char* volume;
        float nearFace;  // m ahead of the eye
        bool hit;
        float damage;
        int frames;  // between the clip's two hooks
    };
    const Case cases[] = {{MeleeInput::Move::Punch1, "PunchHit", 1.3f, true, 25.0f, 9},
                          {MeleeInput::Move::Punch1, "PunchHit", 1.65f, false, 0.0f, 9},
                          {MeleeInput::Move::Kick, "KickHit", 1.8f, true, 40.0f, 12},
                          {MeleeInput::Move::Kick, "KickHit", 2.15f, false, 0.0f, 12}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.volume << " at " << k.nearFace);
        StandOnFloor();
        TestEnemyHealth& enemy = Dummy("Dummy", k.nearFace);
        Entity& volume = Volume(k.volume);
        EXPECT_FALSE(volume.activeSelf());
        melee().Begin(k.move);
        EXPECT_NEAR(FramesOn(volume), k.frames, 1);
        EXPECT_FALSE(volume.activeSelf());
        if (k.hit) EXPECT_EQ(enemy.taken, std::vector<float>{k.damage});
        else EXPECT_TRUE(enemy.taken.empty());
        engine.scene().DestroyAll();
    }
}

TEST_F(MeleeTest, OneHitPerBlowPerEnemyHoweverManyOfItsCollidersItTouches) {
    StandOnFloor();
    TestEnemyHealth& enemy = Dummy("Dummy", 1.0f);
    // A second collider of the same enemy, its arm, inside the punch as well.
    Entity& arm = Box("Arm", enemy.transform().position() + Vector3(0.4f, 0.6f, 0.0f), {0.2f, 0.6f, 0.2f}, "enemy");
    arm.transform().SetParent(&enemy.transform(), true);
    TestEnemyHealth& other = Dummy("Other", 1.1f);
    other.transform().SetPosition(other.transform().position() + Vector3(-0.5f, 0.0f, 0.0f));
    PressAttack();
    Run(30);
    EXPECT_EQ(enemy.taken, std::vector<float>{25.0f});
    EXPECT_EQ(other.taken, std::vector<float>{25.0f});
    PressAttack();  // the second punch of the combination is a new blow
    Run(30);
    EXPECT_EQ(enemy.taken, (std::vector<float>{25.0f, 25.0f}));
    // A bash re-arms its volume while it is still on: that is a new blow as well.
    attack().BashLeft();
    Run(3);
    attack().BashLeft();
    Run(3);
    attack().EndBashLeft();
    Run(1);
    EXPECT_EQ(enemy.taken, (std::vector<float>{25.0f, 25.0f, 30.0f, 30.0f}));
}

// Each landed hit shakes the camera; the blows that follow still reach every enemy the punch covers.
TEST_F(MeleeTest, EveryBlowOfAQuickSeriesHitsEveryEnemyInReach) {
    StandOnFloor();
    std::vector<TestEnemyHealth*> crowd;
    for (int i = 0; i < 16; ++i) {
        Entity& e = Box("Enemy", {-0.35f + 0.7f * static_cast<float>(i % 4) / 3.0f, 1.0f,
                                  0.5f + 0.8f * static_cast<float>(i / 4) / 3.0f},
                        {0.06f, 1.8f, 0.06f}, "enemy");
        crowd.push_back(&e.Add<TestEnemyHealth>());
    }
    for (int blow = 1; blow <= 4; ++blow) {
        attack().StartPunch();
        Run(1);
        attack().AfterPunch();
        Run(blow);
        for (const TestEnemyHealth* e : crowd) EXPECT_EQ(e->taken.size(), static_cast<std::size_t>(blow));
    }
}

TEST_F(MeleeTest, WhatTheVolumeTouchesDecidesBetweenDamageAndPush) {
    struct Case {
        const char* tag;
        bool trigger;
        bool damaged;
        bool pushed;
    };
    const Case cases[] = {{"enemy", false, true, true},
                          {"enemy", true, false, true},
                          {"enemyragdoll", false, false, true},
                          {"Wall", false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.tag << (k.trigger ? " trigger" : ""));
        StandOnFloor();
        TestEnemyHealth& enemy = Dummy("Dummy", 1.0f, k.tag);
        enemy.Get<BoxCollider>()->isTrigger = k.trigger;
        enemy.transform().SetPosition(enemy.transform().position() + Vector3(0.0f, 0.3f, 0.0f));  // off the floor
        Rigidbody& rb = enemy.entity().Add<Rigidbody>();
        rb.useGravity = false;
        rb.constraints = RigidbodyConstraints::FreezeRotation;
        Run(1);
        melee().Begin(MeleeInput::Move::Punch1);
        const AttackColliderDetect& punch = *Volume("PunchHit").Get<AttackColliderDetect>();
        Vector3 expected;
        for (int i = 0; i < 12 && rb.velocity().sqrMagnitude() < 0.01f; ++i) {
            Run(1);
            // Thrown up at 5 m/s plus its knockback away from the hands.
            const float knock = k.tag == std::string("enemy") ? punch.knockbackMain : punch.knockback;
            const Vector3 away = (rb.transform().position() - punch.sw->transform().position()).normalized();
            expected = Vector3::up() * 5.0f + away * knock;
        }
        Run(8);
        EXPECT_EQ(!enemy.taken.empty(), k.damaged);
        if (k.pushed) {
            EXPECT_NEAR(rb.velocity().y, expected.y, 0.3f);
            EXPECT_NEAR(rb.velocity().z, expected.z, 0.3f);
        } else {
            EXPECT_LT(rb.velocity().magnitude(), 0.01f);
        }
        engine.scene().DestroyAll();
    }
}

TEST_F(MeleeTest, TheAttackButtonKicksOffAWallAndTheKickEndsTheRun) {
    Box("WallL", {-1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
    Box("Deep", {0.0f, -20.5f, 15.0f}, {20.0f, 1.0f, 60.0f}, "Untagged");
    SpawnPlayer({0.0f, 2.0f, 2.0f});
    Axis("Vertical", 1.0f);
    body().SetVelocity({0.0f, 1.0f, 12.0f});
    Run(1);
    body().SetVelocity({0.0f, 1.0f, 12.0f});
    Run(3);
    ASSERT_TRUE(c->IsWallrunning);
    PressAttack();
    EXPECT_TRUE(legsAnim().GetCurrentStateInfo(0).IsName("KickL"));
    Run(3);
    EXPECT_FALSE(c->IsWallrunning);
    Entity& volume = Volume("WallKickLHit");
    bool live = false;
    for (int i = 0; i < 20 && !live; ++i) {
        Run(1);
        live = volume.activeSelf();
        // The kick holds the body still while the legs play it, and no new run starts.
        EXPECT_FALSE(c->IsWallrunning);
    }
    EXPECT_TRUE(live);
    EXPECT_FALSE(bodyAnim().GetBool("IsWallL"));
    Run(30);
    EXPECT_FALSE(volume.activeSelf());
    EXPECT_TRUE(c->canrotate);
}

TEST_F(MeleeTest, TheBlowFollowsWhatThePlayerIsDoing) {
    // On the ground: a punch, not a slide kick.
    StandOnFloor();
    PressAttack();
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("Punch1"));
    Run(40);
    // Sliding: the slide kick, which holds the body while its volume is live.
    body().SetVelocity({0.0f, 0.0f, 10.0f});
    Run(1);
    body().SetVelocity({0.0f, 0.0f, 10.0f});
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    PressAttack();
    EXPECT_TRUE(legsAnim().GetCurrentStateInfo(0).IsName("SlideKick"));
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("SlideKick"));
    const int on = FramesOn(Volume("SlideKickHit"));
    EXPECT_GT(on, 10);
    Hold(kCrouch, false);
    Run(60);
    // In the air away from walls: a flying kick, never a wall kick.
    body().SetVelocity({0.0f, 8.0f, 0.0f});
    Run(10);
    ASSERT_FALSE(c->Grounded());
    PressAttack();
    EXPECT_TRUE(legsAnim().GetCurrentStateInfo(0).IsName("KickRT"));
    // During a move or a pending blow the button does nothing.
    EXPECT_EQ(melee().Choose(), MeleeInput::Move::None);
}

TEST_F(MeleeTest, TheMeleeAndBashKeysStartTheirBlowsAndBashesAlternateArms) {
    StandOnFloor();
    // The melee action emits the right mouse button's code, which the attack button reads.
    Tap(KeyCode::kMouse1);
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("Punch1"));
    Run(60);
    Tap(KeyCode::kV);
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("BashLeft"));
    EXPECT_GT(FramesOn(Volume("BashLeftHit")), 3);
    EXPECT_TRUE(attack().isatk);
    Run(40);
    Tap(KeyCode::kV);
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("BashRight"));
    EXPECT_GT(FramesOn(Volume("BashRightHit")), 3);
    Run(40);
    // No bash off the ground: the air has its flying kicks.
    body().SetVelocity({0.0f, 8.0f, 0.0f});
    Run(10);
    ASSERT_FALSE(c->Grounded());
    EXPECT_EQ(melee().ChooseBash(), MeleeInput::Move::None);
}

TEST_F(MeleeTest, ADisarmTakesTheGunOfAGunmanInReachAndHoldsThePlayerUntilItsEnd) {
    StandOnFloor();
    TestEnemyHealth& health = Dummy("Gunman", 0.5f);
    TestGunman& gunman = health.entity().Add<TestGunman>();
    Run(2);
    Tap(KeyCode::kX);
    EXPECT_TRUE(bodyAnim().GetCurrentStateInfo(0).IsName("DisarmPistol"));
    EXPECT_EQ(gunman.actions, std::vector<float>{melee().DisarmStun});
    EXPECT_EQ(health.taken, std::vector<float>{melee().DisarmDamage});
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(c->canrotate);
    Run(1);
    EXPECT_TRUE(c->IsAttack);
    Run(90);  // the move's last hook lets go
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(c->canrotate);
    EXPECT_EQ(gunman.actions.size(), 1u);

    Entity* previous = &health.entity();
    // Someone out of reach, unarmed, or only an enemy's trigger volume: nothing to disarm.
    struct Case {
        const char* what;
        float nearFace;
        bool armed;
        bool trigger;
    };
    for (const Case& k : {Case{"far", 3.0f, true, false}, Case{"unarmed", 0.5f, false, false},
                          Case{"trigger", 0.5f, true, true}}) {
        SCOPED_TRACE(k.what);
        engine.scene().DestroyNow(*previous);
        Run(1);
        TestEnemyHealth& other = Dummy(k.what, k.nearFace);
        other.entity().Add<TestGunman>().armed = k.armed;
        other.entity().Get<BoxCollider>()->isTrigger = k.trigger;
        Run(2);
        Tap(KeyCode::kX);
        EXPECT_FALSE(bodyAnim().GetCurrentStateInfo(0).IsName("DisarmPistol"));
        EXPECT_TRUE(other.taken.empty());
        EXPECT_FALSE(body().isKinematic);
        previous = &other.entity();
    }
}

TEST_F(MeleeTest, ClosestObjectKeepsTheEarlierOfEqualsAndNothingForAnEmptyList) {
    StandOnFloor();
    Entity& a = Box("A", {1.0f, 0.0f, 0.0f}, Vector3::one());
    Entity& b = Box("B", {-1.0f, 0.0f, 0.0f}, Vector3::one());
    Entity& far = Box("Far", {0.0f, 0.0f, 5.0f}, Vector3::one());
    EXPECT_EQ(PlayerAttack::GetClosest({}, {}), nullptr);
    EXPECT_EQ(PlayerAttack::GetClosest({}, {Ref<Entity>(far), Ref<Entity>(b), Ref<Entity>(a)}), &b);
    EXPECT_EQ(PlayerAttack::GetClosest({}, {Ref<Entity>(a), Ref<Entity>(b)}), &a);
}

}  // namespace
}  // namespace vl::testing
