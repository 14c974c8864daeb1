/*
 * Registers the arena scene together with the builder that fills it. The builder turns the level
 * file into entities first, because the run flow needs the player it returns and the spawner needs
 * the markers it placed. The spawner ends up with the enemy kinds, the spawn positions and the
 * player, and is then handed to the run flow's hub.
 */
#include "content/ArenaScene.h"

#include <vector>

#include "content/EmbeddedLevels.h"
#include "content/EnemyTemplate.h"
#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RangeScene.h"
#include "content/RunFlowContent.h"
#include "flow/PieceKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "world/ArenaSpawner.h"

namespace vl::content {

namespace {

void BuildArena(Scene& scene) {
    const BuiltLevel built = BuildLevel(scene, level::Parse(LevelFileText(kArenaLevelFile)));
    Levelmanager& hub = AddRunFlow(scene, built.player);
    Entity& director = scene.CreateEntity(kArenaSpawnerName);
    ArenaSpawner& spawner = director.Add<ArenaSpawner>();
    for (const char* kind : kEnemyKindNames) spawner.kinds.emplace_back(kind);
    std::vector<Entity*> points;
    // Finds the markers by the tag their template sets, so this works only after BuildLevel.
    scene.FindEntitiesWithTag(kEnemySpawnTag, points);
    for (const Entity* p : points) spawner.spawnPoints.push_back(p->transform().position());
    // A level that yields no player leaves the spawner's reference unset.
    if (built.player != nullptr) spawner.player = *built.player;
    hub.spawnmanager = spawner;
}

}  // namespace

void RegisterArenaScene(Engine& engine) {
    RegisterLevelPieces(engine);
    RegisterRangeScene(engine);  // its crates
    engine.templates().Register(kEnemySpawnTemplate, [](Entity& e) { e.SetTag(kEnemySpawnTag); });
    level::PieceKinds::Register("EnemySpawn", {.templateName = kEnemySpawnTemplate});
    engine.sceneRegistry().Register(kArenaSceneName, kArenaSceneIndex, BuildArena);
}

}  // namespace vl::content
