// The helicopter and its crate from their real templates, over a wide "Wall" ground they crash onto and
// land on, with the player, the hub and a director that writes down the drops they ask it for.
#pragma once

#include <vector>

#include "content/Content.h"
#include "content/HelicopterTemplate.h"
#include "enemies/AirDrop.h"
#include "enemies/AttackHelicopter.h"
#include "enemies/EnemyFixture.h"
#include "platform/anim/IKControl.h"
#include "platform/render/ParticleSystem.h"

namespace vl::testing {

// The open world's director as the helicopter and the crate meet it.
class DropDirector : public SpawnDirector {
    VL_COMPONENT(DropDirector)
public:
    struct AmmoRequest {
        Vector3 position;
        int amount = 0;
    };
    [[nodiscard]] bool IsDay() const override { return true; }
    void SpawnMoneyMercs(const Vector3& position) override { mercMoney.push_back(position); }
    void SpawnMoneyHelicopter(const Vector3& position) override { money.push_back(position); }
    void SpawnAmmo(const Vector3& position, int amount) override { ammo.push_back({position, amount}); }
    void SpawnMercs(const Vector3& position) override { squads.push_back(position); }

    std::vector<Vector3> mercMoney, money, squads;
    std::vector<AmmoRequest> ammo;
};

class HelicopterTest : public EnemyTest {
protected:
    HelicopterTest() { content::RegisterAll(engine); }

    // The player standing at `feet` on the ground, the hub and the recording director.
    void Field(const Vector3& feet = {}) {
        SpawnPlayer(feet);
        Box("Ground", {0.0f, -0.5f, 0.0f}, {600.0f, 1.0f, 600.0f}, "Wall");
        Hub(false);
        drops = &hub->entity().Add<DropDirector>();
        hub->spawnmanager = drops;
        HitMarker();
        Run(20);
    }

    AttackHelicopter& Helicopter(const Vector3& at, bool airdrop = false) {
        Entity* e = Spawn(content::kAttackHelicopterTemplate, at);
        EXPECT_NE(e, nullptr);
        AttackHelicopter& heli = *e->Get<AttackHelicopter>();
        heli.Airdrop = airdrop;  // as the director sets it, before the first tick
        return heli;
    }

    // What a gun ray or a blast stopped by the hull reaches.
    static HullDamageEntry& Hull(const AttackHelicopter& heli) {
        return *heli.transform().Find(content::kCabinPath)->entity().GetInParent<HullDamageEntry>();
    }
    // What a gun ray through the gunner's head reaches.
    static EnemyDamageEntry& GunnerHead(const AttackHelicopter& heli) {
        Transform* head = heli.transform().Find(content::kGunnerBodyPath)->Find("Head");
        EXPECT_EQ(head->entity().tag(), "enemyragdollhead");
        return *head->entity().GetInParent<EnemyDamageEntry>();
    }

    // Runs until `done` holds or `seconds` have passed; true when it held.
    template <class Pred>
    bool RunUntil(float seconds, Pred done) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }

    DropDirector* drops = nullptr;
};

}  // namespace vl::testing
