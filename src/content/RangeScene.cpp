/*
 * Adds the shooting range: two level pieces, a hinged target and a loose crate, and the scene that
 * uses them. Registration ties each builder to a template name and each template to a piece kind.
 * When the scene is built, the level text is parsed and turned into entities, and the resulting
 * player is handed to the run flow.
 */
#include "content/RangeScene.h"

#include "content/EmbeddedLevels.h"
#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "flow/PieceKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "world/RangeTarget.h"

namespace vl::content {

namespace {

const Color kPostColor{0.3f, 0.3f, 0.32f, 1.0f};
const Color kPlateColor{0.92f, 0.9f, 0.85f, 1.0f};
const Color kRingColor{0.85f, 0.2f, 0.15f, 1.0f};
const Color kCrateColor{0.62f, 0.45f, 0.25f, 1.0f};

constexpr float kPostHeight = 1.0f;  // m, the hinge's height above the target's foot
constexpr float kPlateSize = 0.8f;   // m, square

// A post with a hinged plate on top; the plate's collider takes the shots. The piece's scale sizes the
// whole target, so far targets can be made bigger.
void BuildTarget(Entity& root) {
    AddPrimitive(root, "Post", PrimitiveType::Box, {0.0f, kPostHeight * 0.5f, 0.0f}, {0.08f, kPostHeight, 0.08f},
                 kPostColor);
    // The hinge sits at the plate's bottom edge, because the plate's centre is half its size
    // higher: 1.0 + 0.4 = 1.4 m. Turning the hinge therefore tips the plate over that edge.
    Entity& hinge = AddChild(root, "Hinge", {0.0f, kPostHeight, 0.0f});
    Entity& plate = AddChild(hinge, "Plate", {0.0f, kPlateSize * 0.5f, 0.0f});
    plate.SetTag("enemyragdoll");
    // The scale sizes collider and mesh together. The ring and bull are children of the hinge
    // instead, or this scale would squash them.
    plate.transform().SetLocalScale({kPlateSize, kPlateSize, 0.05f});
    plate.Add<BoxCollider>();
    plate.Add<MeshRenderer>(PrimitiveType::Box, kPlateColor);
    // The discs are turned to face along z and layered towards -z: the plate's face is at -0.025,
    // the ring at -0.03 and the bull at -0.04. Shooters see the rings from that side.
    AddPrimitive(hinge, "Ring", PrimitiveType::Cylinder, {0.0f, kPlateSize * 0.5f, -0.03f}, {0.5f, 0.01f, 0.5f},
                 kRingColor, true, {90.0f, 0.0f, 0.0f});
    AddPrimitive(hinge, "Bull", PrimitiveType::Cylinder, {0.0f, kPlateSize * 0.5f, -0.04f},
                 {0.18f, 0.01f, 0.18f}, kPlateColor, true, {90.0f, 0.0f, 0.0f});
    // RangeTarget gets the hinge, not the plate entity, so whatever it turns carries the plate and
    // rings together.
    root.Add<RangeTarget>().plate = hinge;
}

// A loose wooden crate the shots push around.
void BuildCrate(Entity& root) {
    // Collider and mesh keep their default size; the piece's scale gives the crate its dimensions.
    root.Add<BoxCollider>();
    root.Add<MeshRenderer>(PrimitiveType::Box, kCrateColor);
    Rigidbody& body = root.Add<Rigidbody>();
    body.mass = 15.0f;
}

void BuildRange(Scene& scene) {
    const BuiltLevel built = BuildLevel(scene, level::Parse(LevelFileText(kRangeLevelFile)));
    // The run flow needs the player that the level build returns, so it comes second.
    AddRunFlow(scene, built.player);
}

}  // namespace

void RegisterRangeScene(Engine& engine) {
    RegisterLevelPieces(engine);
    engine.templates().Register(kRangeTargetTemplate, BuildTarget);
    engine.templates().Register(kRangeCrateTemplate, BuildCrate);
    // `scaled` is set for both kinds, as their builders rely on the piece's scale for size.
    level::PieceKinds::Register("Target", {.templateName = kRangeTargetTemplate, .scaled = true});
    level::PieceKinds::Register("Crate", {.templateName = kRangeCrateTemplate, .scaled = true});
    engine.sceneRegistry().Register(kRangeSceneName, kRangeSceneIndex, BuildRange);
}

}  // namespace vl::content
