/*
 * Passes one engine through the registration functions of the content areas in a fixed sequence.
 * Physics layers are applied first, then templates and scenes are registered, and the embedded
 * template files close the list. The demo and course steps only hand the scene registry a build
 * function, so their entities are created when the scene is built, not during this pass.
 */
#include "content/Content.h"

#include "content/ArenaScene.h"
#include "content/BuildingCubes.h"
#include "content/EmbeddedTemplates.h"
#include "content/CourseScene.h"
#include "content/DemoScene.h"
#include "content/EnemyTemplate.h"
#include "content/GeneratedRunScene.h"
#include "content/GunTemplates.h"
#include "content/HelicopterReviewScene.h"
#include "content/HelicopterTemplate.h"
#include "content/LevelEditorScene.h"
#include "content/LevelScene.h"
#include "content/MainMenuScene.h"
#include "content/OpenWorldScene.h"
#include "content/PhysicsLayers.h"
#include "content/PickupTemplates.h"
#include "content/ProjectileReviewScene.h"
#include "content/ProjectileTemplates.h"
#include "content/PlayerTemplate.h"
#include "content/PowerupTemplate.h"
#include "content/RangeScene.h"
#include "content/SampleLevels.h"
#include "content/SecondaryRig.h"
#include "content/SettingsScreens.h"

namespace vl::content {

void RegisterAll(Engine& engine) {
    ApplyPhysicsLayers();
    // Call order does not set a scene's build index, since each passes its own: the demo registers
    // first with 99, the course later with 2.
    RegisterDemoScene(engine);
    RegisterGunTemplates(engine);
    RegisterSecondaryTemplates(engine);
    RegisterProjectileTemplates(engine);
    RegisterPlayerTemplate(engine);
    RegisterPowerupTemplate(engine);
    RegisterPickupTemplates(engine);
    RegisterBuildingCubes(engine);
    RegisterEnemyTemplate(engine);
    RegisterHelicopterTemplate(engine);
    // Registers the level pieces as well, ahead of the course scene.
    RegisterCourseScene(engine);
    RegisterRangeScene(engine);
    RegisterArenaScene(engine);
    RegisterMainMenuScene(engine);
    RegisterOpenWorldScene(engine);
    RegisterProjectileReviewScene(engine);
    RegisterHelicopterReviewScene(engine);
    RegisterLevelScene(engine);
    RegisterLevelEditorScene(engine);
    RegisterGeneratedRunScene(engine);
    RegisterSampleLevels();
    RegisterSettingsScreens(engine);
    // Last: template files are variants of the templates registered above.
    RegisterTemplateFiles(engine);
}

}  // namespace vl::content
