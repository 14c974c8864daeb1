// Many enemies at once and enemies that vanish while work for them is still pending.
#include "enemies/EnemyFixture.h"

namespace vl::testing {
namespace {

class HostileTest : public EnemyTest {};

// Kills every enemy in the scene from inside a frame tick, as a blast would.
class MassKiller : public Component {
    VL_COMPONENT(MassKiller)
public:
    bool armed = true;
    void OnFrame() override {
        if (!armed) return;
        armed = false;
        std::vector<EnemyHealth*> all;
        scene().FindComponents(all, true);
        for (EnemyHealth* h : all) h->GetDamage(1000.0f);
    }
};

TEST_F(HostileTest, TwoHundredEnemiesSpawnedAndKilledInOneFrameAllGoAndNothingDangles) {
    World();
    const size_t baseline = engine.scene().ComponentCount();
    std::vector<Ref<Entity>> roots;
    for (int i = 0; i < 200; ++i) {
        const Vector3 feet(-7.0f + 1.4f * static_cast<float>(i % 10), 0.0f,
                           2.0f + 1.3f * static_cast<float>(i / 10));
        EnemyParts e = Enemy(feet, 0.5f, "Horde");
        e.ai->PistolEnemy = i % 2 == 0;
        e.ai->ZombieEnemy = i % 2 == 1;
        roots.emplace_back(e.root);
    }
    engine.scene().CreateEntity("Killer").Add<MassKiller>();
    Run(1);
    std::vector<EnemyHealth*> all;
    engine.scene().FindComponents(all, true);
    ASSERT_EQ(all.size(), 200u);
    for (EnemyHealth* h : all) EXPECT_TRUE(h->Dead);
    EXPECT_EQ(director->enemies_sus_killed, 100);
    EXPECT_EQ(director->mercDrops.size(), 100u);

    Run(260);  // past the 4 s removal
    for (const Ref<Entity>& root : roots) EXPECT_FALSE(root);
    std::vector<TestMoneyDrop*> drops;
    engine.scene().FindComponents(drops, true);
    EXPECT_EQ(engine.scene().ComponentCount(), baseline + 1 + drops.size());  // the killer and the money stay
}

TEST_F(HostileTest, AnEnemyDestroyedMidActionLeavesNoPendingWorkBehind) {
    World();
    EnemyParts doomed = Enemy({0.0f, 0.0f, 10.0f});
    EnemyParts watcher = Enemy({2.0f, 0.0f, 12.0f}, 0.5f, "Watcher");
    Entity& volume = Child(*doomed.content, "HitVolume", {0.0f, 1.0f, 0.8f});
    Run(5);
    doomed.ai->IsAlerted = true;
    doomed.ai->Action(1.5f);
    doomed.ai->EnableObject(&volume, 0.5f, 0.6f);
    doomed.health->GetDamage(10.0f);  // next-frame clears pending too
    Run(1);
    Destroy(*doomed.root);
    Run(1);
    EXPECT_EQ(Scene::Find("Enemy"), nullptr);
    Run(120);  // every pending end, repeat and clear would have come by now
    EXPECT_TRUE(watcher.ai->isActiveAndEnabled());
    EXPECT_TRUE(watcher.ai->IsAlerted);  // alerted by the doomed one before it went
    watcher.health->GetDamage(1000.0f);
    Run(300);
    EXPECT_EQ(Scene::Find<EnemyAI>(true), nullptr);
}

TEST_F(HostileTest, PartnersThatVanishAreSkipped) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    e.ai->ZombieEnemy = true;
    Entity& volume = Child(*e.content, "HitVolume", {0.0f, 1.0f, 0.8f});
    Run(5);
    e.ai->EnableObject(&volume, 0.1f, 0.2f);
    Destroy(volume);
    Destroy(director->entity());  // the hub and its director go: no cap, no counters, day
    Run(20);
    EXPECT_FALSE(e.ai->objtemp);
    e.ai->Alerted();
    EXPECT_TRUE(e.ai->IsAlerted);
    e.health->GetDamage(1000.0f);
    EXPECT_TRUE(e.health->Dead);
    Run(2);
}

}  // namespace
}  // namespace vl::testing
