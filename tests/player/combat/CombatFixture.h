// The movement world with the player's combat parts: the real player template (vitals, damage
// multiplier, hands) and a test gun of known tuning in its hands, plus tagged target boxes.
#pragma once

#include "content/PlayerCombatRig.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/Timemanager.h"
#include "player/movement/MovementFixture.h"

namespace vl::testing {

inline constexpr int kFire = KeyCode::kG;
inline constexpr int kReload = KeyCode::kR;
inline constexpr int kSlowmo = KeyCode::kQ;

// An enemy's health as a gun sees it: records what it was dealt.
class TestEnemyHealth : public EnemyDamageEntry {
    VL_COMPONENT(TestEnemyHealth)
public:
    void GetDamage(float damage) override { taken.push_back(damage); }
    std::vector<float> taken;
};

class CombatTest : public MovementTest {
protected:
    // The player standing on the floor with a gun named `gunName` (its ammunition identity) equipped,
    // its stored total `stored`; `configure` tunes it before its creation tick.
    NewWeapon& SpawnArmed(int stored = 120, const char* gunName = "TestGun") {
        Prefs::SetInt(std::string(gunName) + "Ammo", stored);
        SpawnPlayer();
        Floor();
        Run(30);  // landed: the airborne bonus of the spawn has come and gone
        Templates::Register(gunName, [this](Entity& e) {
            NewWeapon& w = e.Add<NewWeapon>();
            w.FireRate = 0.3f;
            w.MagazineSize = 30;
            w.ReloadDuration = 1.0f;
            w.GunDamage = 50.0f;
            w.IsRifle = true;
            w.cam = player->GetInChildren<Camera>(true);
            configure(w);
        });
        Transform* guns = player->transform().Find("Arms/Hands/Guns");
        EXPECT_NE(guns, nullptr);
        return *Spawn(gunName, guns->position(), guns->rotation(), guns)->Get<NewWeapon>();
    }
    NewPlayer& vitals() const { return *player->Get<NewPlayer>(); }
    Timemanager& multiplier() const { return *player->Get<Timemanager>(); }

    // A box on the line of fire, `distance` metres ahead of the camera.
    Entity& Target(const char* name, float distance, const char* tag, float size = 1.0f) {
        const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
        return Box(name, eye + Vector3(0.0f, 0.0f, distance), {size, size, 0.2f}, tag);
    }
    TestEnemyHealth& Enemy(const char* name, float distance, const char* pieceTag) {
        Entity& root = engine.scene().CreateEntity(name);
        TestEnemyHealth& health = root.Add<TestEnemyHealth>();
        Entity& piece = Target((std::string(name) + "Piece").c_str(), distance, pieceTag);
        piece.transform().SetParent(&root.transform(), true);
        return health;
    }

    std::function<void(NewWeapon&)> configure = [](NewWeapon&) {};
};

}  // namespace vl::testing
