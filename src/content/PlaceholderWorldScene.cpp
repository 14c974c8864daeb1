/*
 * Lays out a small rooftop level in code and registers it as a scene builder. The blocks come
 * first, then the player or a fallback camera, then the run flow, which takes the player and
 * returns the hub. The pause menu's extra button comes last because it hangs on that hub's UI and
 * level loader.
 */
#include "content/PlaceholderWorldScene.h"

#include "content/CourseScene.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "flow/TriggerText.h"
#include "flow/UIMove.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

// The next roof and its caption are placed from this too: the gap between the roofs is half this
// size less 1 m, 14 m now, so a larger roof also means a longer jump.
constexpr float kRoofSize = 30.0f;  // m, square
constexpr float kKillDepth = -20.0f;  // m: the kill volume's top lies well below the roof

void BuildWorld(Scene& scene) {
    AddSun(scene);

    const Color roof{0.5f, 0.52f, 0.56f, 1.0f};
    const Color crate{0.7f, 0.5f, 0.3f, 1.0f};
    // Centred half its height down, so the surface the player and crates stand on is y = 0.
    AddBlock(scene, "Roof", {0.0f, -0.5f, 0.0f}, {kRoofSize, 1.0f, kRoofSize}, roof);
    AddBlock(scene, "Crate1", {4.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 2.0f}, crate, "Wall");
    AddBlock(scene, "Crate2", {-5.0f, 0.75f, 9.0f}, {2.0f, 1.5f, 2.0f}, crate, "Wall");
    AddBlock(scene, "Wall", {-9.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 14.0f}, {0.75f, 0.45f, 0.3f, 1.0f}, "Wall");
    AddBlock(scene, "NextRoof", {0.0f, -1.5f, kRoofSize + 6.0f}, {12.0f, 1.0f, 14.0f}, roof);

    Entity* player = nullptr;
    // The checks run in this order so that Current() is reached only once an engine exists, and
    // Spawn only once the template is registered.
    if (scene.FindEntity("Player") == nullptr && Engine::CurrentOrNull() != nullptr &&
        Engine::Current().templates().Find(kPlayerTemplateName) != nullptr) {
        player = Spawn(kPlayerTemplateName, {0.0f, 1.05f, -10.0f});
    }
    if (player == nullptr) {
        // Without the player template the scene still has a view.
        Entity& cam = scene.CreateEntity("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 6.0f, -20.0f});
        cam.transform().SetEulerAngles({15.0f, 0.0f, 0.0f});
        cam.Add<Camera>();
    }

    // The player is null when none was spawned above.
    Levelmanager& hub = AddRunFlow(scene, player);
    AddKillVolume(scene, {0.0f, kKillDepth, 0.0f}, {400.0f, 2.0f, 400.0f});

    // On the next roof a caption points on to the course; it sits on its own canvas below the volume
    // because the caption's animator is looked up among the volume's children.
    Entity& zone = scene.CreateEntity("CourseCaption");
    // Shares the next roof's centre and footprint in x and z; it spans y from -0.5 to 3.5, over a
    // roof surface at -1.
    zone.transform().SetPosition({0.0f, 1.5f, kRoofSize + 6.0f});
    BoxCollider& volume = zone.Add<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {12.0f, 4.0f, 14.0f};
    zone.Add<TriggerText>();
    Entity& captionCanvas = scene.CreateEntity("CaptionCanvas", &zone.transform());
    captionCanvas.Add<RectTransform>();
    captionCanvas.Add<Canvas>().sortOrder = 11;
    Entity& caption = AddLabel(scene, captionCanvas, "Course ahead - open the pause menu to go on",
                               {0.0f, 380.0f}, 44.0f, {1400.0f, 80.0f});
    caption.Add<Animator>().SetController(kCaptionControllerName);
    Entity& pause = hub.PauseUI->entity();
    // The lambda is called on the spot, so its reference to the hub does not outlive this
    // function; the button gets the finished binding, with the course's index as the argument for
    // LoadLevel.
    AddButton(scene, pause, "Course", {0.0f, -330.0f}, {[&] {
                  OperationBinding b = OperationBinding::To(*hub.lvlload, "LoadLevel");
                  b.intArgument = kCourseSceneIndex;
                  return b;
              }()});
}

}  // namespace

// Only stores the builder under its name and index; nothing is built here.
void RegisterPlaceholderWorldScene(Engine& engine) {
    engine.sceneRegistry().Register(kPlaceholderWorldSceneName, kPlaceholderWorldSceneIndex, BuildWorld);
}

}  // namespace vl::content
