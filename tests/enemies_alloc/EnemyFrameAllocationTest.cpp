// Alerted enemies of every type behind cover from the player, hit, lunging and swinging, counted for
// heap allocations frame by frame once the scene has warmed up. Behind the wall nobody fires, so no
// shot spawns a bullet: what is counted is the enemies' own frame.
#include "enemies/EnemyFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "support/AllocationCounter.h"

namespace vl::testing {
namespace {

class EnemyFrameAllocationTest : public EnemyTest {};

TEST_F(EnemyFrameAllocationTest, SteadyEnemyFramesAllocateNothing) {
    World();
    Box("Cover", {0.0f, 2.0f, 3.0f}, {20.0f, 4.0f, 0.5f}, "Wall");
    std::vector<EnemyParts> enemies;
    std::vector<Entity*> volumes;
    for (int i = 0; i < 24; ++i) {
        const Vector3 feet(-7.5f + 3.0f * static_cast<float>(i % 6), 0.0f,
                           6.0f + 4.0f * static_cast<float>(i / 6));
        EnemyParts e = Enemy(feet, 1.0f, "Enemy");
        EnemyAI& ai = *e.ai;
        ai.PistolEnemy = i % 6 == 0;
        ai.RifleEnemy = i % 6 == 1;
        ai.MeleeEnemy = i % 6 == 2;
        ai.ZombieEnemy = i % 6 == 3;
        ai.FastZombieEnemy = i % 6 == 4;
        ai.ZombieExplosionEnemy = i % 6 == 5;
        e.health->Health = 1.0e6f;
        ai.pistol_HP = ai.rifle_HP = ai.meleeShovelHP = 1000000;
        ai.ZombieNormalHP = ai.FastZombieHP = ai.ZombieExplosionHP = 1000000;
        ai.StopLookDistance = 40.0f;
        ai.Pistol_WalkSpeed = ai.Rifle_WalkSpeed = 0.0f;  // side-steps would carry them off the floor
        Entity& volume = Child(*e.content, "HitVolume", {0.0f, 1.0f, 0.8f});
        volume.SetActive(false);
        volumes.push_back(&volume);
        enemies.push_back(e);
    }
    Run(2);
    for (EnemyParts& e : enemies) e.ai->IsAlerted = true;

    // One hit, one window and one swing somewhere each frame, as a fight brings them.
    auto fight = [&](int frame) {
        const size_t i = static_cast<size_t>(frame) % enemies.size();
        enemies[i].health->GetDamage(1.0f);
        if (frame % 3 == 0) enemies[i].ai->Action(0.2f);
        if (frame % 5 == 0) enemies[i].ai->EnableObject(volumes[i], 0.05f, 0.1f);
    };
    for (int frame = 0; frame < 120; ++frame) {
        fight(frame);
        Run(1);
    }
    int allocatingFrames = 0;
    for (int frame = 120; frame < 420; ++frame) {
        const size_t before = bench::Allocations();
        fight(frame);
        Run(1);
        if (bench::Allocations() != before) ++allocatingFrames;
    }
    EXPECT_EQ(allocatingFrames, 0);
    for (const EnemyParts& e : enemies) {
        EXPECT_TRUE(e.ai->IsAlerted);
        EXPECT_FALSE(e.health->Dead);
    }
}

// A body whose controller lacks what its behaviour asks for warns once and then costs nothing per frame.
TEST_F(EnemyFrameAllocationTest, AnAnimatorAskedForWhatItLacksAllocatesOnlyForItsWarning) {
    Entity& body = engine.scene().CreateEntity("Body");
    Animator& anim = body.Add<Animator>(std::make_shared<AnimatorController>("Bare"));
    Run(2);
    anim.SetFloat("Action", 1.0f, 0.2f, 0.02f);  // the first ask warns, and may allocate
    anim.Play("Attack", 0, 0.01f);
    anim.SetLayerWeight(3, 1.0f);
    const size_t before = bench::Allocations();
    for (int i = 0; i < 100; ++i) {
        anim.SetFloat("Action", 1.0f, 0.2f, 0.02f);
        anim.Play("Attack", 0, 0.01f);
        anim.SetLayerWeight(3, 1.0f);
    }
    EXPECT_EQ(bench::Allocations(), before);
}

}  // namespace
}  // namespace vl::testing
