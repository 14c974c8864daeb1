// A stand-in open world for measuring the director: a floor under the whole map, a grid of "Bld"
// buildings of varied heights with walls between them, the real player at the respawn point with the
// play scene's flow, and the director with a city's worth of hordes, mercenaries and pickups.
#pragma once

#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "world/SpawnManager.h"

namespace vl::bench {

inline constexpr Vector3 kRespawn{133.5f, 1.05f, 74.5f};

inline void SetCityTuning(SpawnManager& d) {
    d.Medium = true;
    d.zombie_horde_Number = 4;
    d.zombies_in_horde = 6;
    d.roaming_Zombies = 12;
    d.roaming_ExplosiveZombies = 4;
    d.merc_horde_Number = 3;
    d.mercs_in_horde = 4;
    d.numberofAmmoBoxinBuilding = 8;
    d.numberofAmmoBox = 16;
    d.numberofMoneyInBuilding = 8;
    d.numberofMoney = 24;
    d.numberofGold = 8;
    d.TimePerDay = 1.0e6f;  // switches come when the measure asks for them
    d.EventsCycleTime = 1.0e6f;
}

inline void BuildWorldField(Scene& scene) {
    content::AddSun(scene);
    content::AddBlock(scene, "Ground", {152.0f, -0.5f, -90.0f}, {320.0f, 1.0f, 430.0f}, Color::white());
    for (int i = 0; i < 64; ++i) {
        const float x = 30.0f + static_cast<float>(i % 8) * 26.0f;
        const float z = -260.0f + static_cast<float>(i / 8) * 40.0f;
        const float height = 6.0f + static_cast<float>((i * 7) % 5) * 6.0f;
        content::AddBlock(scene, "Bld", {x, height / 2, z}, {14.0f, height, 18.0f}, Color::white(), "Wall");
        content::AddBlock(scene, "Wall", {x + 13.0f, 1.0f, z}, {0.5f, 2.0f, 10.0f}, Color::white(), "Wall");
    }
    Entity* player = Spawn(content::kPlayerTemplateName, kRespawn);
    content::AddRunFlow(scene, player);
    SetCityTuning(scene.CreateEntity("SpawnManager").Add<SpawnManager>());
}

}  // namespace vl::bench
