// The game's own projectile templates, spawned as the weapons spawn them: each carries its kind and is
// wired to its effects, and the real blast, bullet and nails do what they are for.
#include <cmath>

#include "content/Content.h"
#include "content/GunTemplates.h"
#include "content/ProjectileTemplates.h"
#include "platform/core/Log.h"
#include "player/combat/Bullet.h"
#include "player/combat/ExplosionKnoackback.h"
#include "player/combat/ImpactScript.h"
#include "player/combat/ThrowingAxe.h"
#include "player/combat/projectiles/ProjectileFixture.h"

namespace vl::testing {
namespace {

// Spawns the game's own templates by name and checks them in two ways: the fields a fresh copy
// carries, and what the copy does once the engine runs on. The fixture base sets up its scene and
// sounds before this constructor registers the content, so both are in place when a test body
// starts. Scenes are built from tagged boxes, then a projectile is spawned and RunUntil steps
// frames until it is gone or its effect shows. Later frame counts start from that moment, so
// changing one wait shifts the checks after it.
class ProjectileTemplatesTest : public ProjectileTest {
protected:
    ProjectileTemplatesTest() { content::RegisterAll(engine); }
};

struct KindCase {
    const char* name;
    bool Grenade::*kind;
};
class GrenadeKindTest : public ProjectileTemplatesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GrenadeKindTest, EachThrownItemIsItsOwnKindWithItsEffect) {
    Entity* e = Spawn(GetParam().name);
    ASSERT_NE(e, nullptr);
    const Grenade& g = *e->Get<Grenade>();
    EXPECT_TRUE(g.*GetParam().kind);
    // The flags add up as 0 or 1, so a sum of 1 means exactly one is set, and the check above says
    // which. The rocket gives 0 + 0 + 1 + 0; a second flag left on would give 2.
    EXPECT_EQ(static_cast<int>(g.PipeBomb) + g.Molotov + g.RPG + g.NailBomb, 1);
    ASSERT_TRUE(g.rb);
    EXPECT_EQ(g.explosion, g.PipeBomb || g.RPG ? content::kExplosionTemplate : "");
    EXPECT_EQ(g.needle, g.NailBomb ? content::kNeedleTemplate : "");
    if (g.Molotov) {
        ASSERT_TRUE(g.GFX && g.Fire);
        EXPECT_TRUE(g.GFX->activeSelf());
        EXPECT_FALSE(g.Fire->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Items, GrenadeKindTest,
                         ::testing::Values(KindCase{"Grenade", &Grenade::PipeBomb}, KindCase{"Molotov", &Grenade::Molotov},
                                           KindCase{"Rocket", &Grenade::RPG},
                                           KindCase{"NailBomb", &Grenade::NailBomb}));

TEST_F(ProjectileTemplatesTest, TheBlastThrowsLimbsButNotGunsAndClearsAwayAfterItsSmoke) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f}, "Wall");
    Rigidbody& limb = Crate("Limb", {2.0f, 0.2f, 0.0f}, "RagdollColliders");
    Rigidbody& gun = Crate("Gun", {-2.0f, 0.2f, 0.0f}, "EnemyGun");
    Run(20);
    // A kinematic body ignores forces, so a gun left kinematic would stay slow whether or not the
    // push reached it.
    gun.isKinematic = false;
    const Ref<Entity> item = Spawn(content::kGrenadeTemplate, {0.0f, 0.5f, 0.0f});
    // RunUntil returns -1 when the condition never held, so 0 or more means the grenade went off
    // within 60 frames.
    ASSERT_GE(RunUntil([&] { return !Alive(item); }, 60), 0);
    Entity* blast = Scene::Find(content::kExplosionTemplate);
    ASSERT_NE(blast, nullptr);
    const Ref<Entity> effect = *blast;
    // Both crates start 2 m from the grenade, on opposite sides, which is why the gun's speed can
    // stand as the limb's baseline too.
    const float thrown = gun.velocity().magnitude();  // the grenade's own throw, the same for both
    Run(10);
    EXPECT_GT(limb.velocity().magnitude(), thrown + 2.0f) << "the push kept throwing the limb";
    EXPECT_LT(gun.velocity().magnitude(), thrown + 0.1f);
    Run(10);
    EXPECT_EQ(blast->transform().Find("Push"), nullptr) << "the push lasts a moment";
    Run(static_cast<int>(2.5f * kSecond));
    EXPECT_FALSE(Alive(effect));
}

TEST_F(ProjectileTemplatesTest, TheEnemyBulletHurtsThePlayerByTenAndLeavesAnImpactThatClearsAway) {
    SpawnPlayer();
    Floor();
    Run(30);
    Spawn(content::kEnemyBulletTemplate, {0.0f, 1.0f, 8.0f}, Quaternion::LookRotation({0.0f, 0.0f, -1.0f}));
    // A spent impact is switched off but stays in the scene, so it is looked for with Showing; the
    // bullet is removed, so Count suits it. 7.5 / 20 = 0.375 s, or about 22 frames.
    const int frames = RunUntil([&] { return Showing(content::kBulletImpactTemplate) == 1; }, 60);
    ASSERT_GE(frames, 0);
    EXPECT_NEAR(frames, 22, 3) << "7.5 m at 20 m/s";
    EXPECT_FLOAT_EQ(vitals().Health, 90.0f);
    EXPECT_EQ(Count(content::kEnemyBulletTemplate), 0);
    Run(static_cast<int>(1.1f * kSecond));
    EXPECT_EQ(Showing(content::kBulletImpactTemplate), 0);
}

TEST_F(ProjectileTemplatesTest, ANailBombsNeedlesHurtTheEnemyAroundItAndAreAllGoneLater) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f}, "Wall");
    Entity& root = engine.scene().CreateEntity("Enemy");
    TestEnemyHealth& enemy = root.Add<TestEnemyHealth>();
    // Ragdoll pieces all round the bomb, so the nails meet one whichever way they fly.
    for (int side = 0; side < 4; ++side) {
        const float a = static_cast<float>(side) * 1.5707963f;
        Entity& piece = Box("Piece", {std::cos(a) * 1.5f, 1.0f, std::sin(a) * 1.5f}, {0.3f, 2.0f, 3.4f},
                            "enemyragdoll");
        // The turn points each piece's thin side at the bomb. A piece is 3.4 long and so reaches
        // 1.7 either way, past its neighbours' outer faces at 1.5 + 0.15 = 1.65, which closes the
        // ring at the corners.
        piece.transform().SetEulerAngles({0.0f, -a * 57.29578f, 0.0f});
        piece.transform().SetParent(&root.transform(), true);
    }
    const Ref<Entity> item = Spawn(content::kNailBombTemplate, {0.0f, 0.3f, 0.0f});
    ASSERT_GE(RunUntil([&] { return !Alive(item); }, 60), 0);
    ASSERT_EQ(Count(content::kNeedleTemplate), 1);
    Run(30);
    EXPECT_GE(enemy.taken.size(), 8u) << "most nails met the body";
    for (float damage : enemy.taken) EXPECT_FLOAT_EQ(damage, 20.0f);
    Run(static_cast<int>(10.5f * kSecond));
    EXPECT_EQ(Count(content::kNeedleTemplate), 0);
    std::vector<ThrowingAxe*> nails;
    // Count looks at root entities, so a nail parented to a body piece would escape it. This
    // search goes by component instead.
    engine.scene().FindComponents(nails, true);
    EXPECT_TRUE(nails.empty()) << "nails stuck in the body went too";
}

TEST_F(ProjectileTemplatesTest, EveryTemplateFileOverTheBasesRegistersWithoutAWarning) {
    // The constructor has already registered the content once, so the capture starts here and a
    // second registration is what gets logged.
    LogCapture log;
    content::RegisterAll(engine);
    for (const Entity* e : {Spawn(content::kThrowingAxeTemplate), Spawn(content::kEnemyBulletTemplate),
                            Spawn(content::kExplosionTemplate), Spawn(content::kNeedleTemplate)})
        ASSERT_NE(e, nullptr);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warn) << line.text;
    const ThrowingAxe& axe = *Scene::Find(content::kThrowingAxeTemplate)->Get<ThrowingAxe>();
    EXPECT_TRUE(axe.rb && axe.cc);
    const Bullet& bullet = *Scene::Find(content::kEnemyBulletTemplate)->Get<Bullet>();
    EXPECT_EQ(bullet.Impact, content::kBulletImpactTemplate);
    EXPECT_EQ(bullet.damage, 10);
    Transform* push = Scene::Find(content::kExplosionTemplate)->transform().Find("Push");
    ASSERT_NE(push, nullptr);
    EXPECT_FLOAT_EQ(push->entity().Get<ExplosionKnoackback>()->r, Grenade::kGrenadeRadius);
}

}  // namespace
}  // namespace vl::testing
