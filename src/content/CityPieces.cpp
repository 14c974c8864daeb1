/*
 * Builds street lights, trees and windows from primitives and offers them to level files. Each
 * builder fills a root entity supplied by the template registry, with heights measured up from the
 * root's origin. What blocks the player is a child tagged as a wall with its own collider, and the
 * visible meshes are added separately. Registration ties each builder to a template name, and that
 * to the kind name level files use.
 */
#include "content/CityPieces.h"

#include "content/SceneBuilding.h"
#include "flow/PieceKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace vl::content {

namespace {

constexpr float kPoleHeight = 6.0f;    // m
constexpr float kArmReach = 1.6f;      // m from the pole to the head, along +z
constexpr float kLampRange = 16.0f;    // m the light reaches
constexpr float kLampIntensity = 2.2f;
const Color kPoleColor{0.28f, 0.3f, 0.32f, 1.0f};
const Color kLampColor{1.0f, 0.82f, 0.55f, 1.0f};
const Color kBarkColor{0.36f, 0.26f, 0.18f, 1.0f};
const Color kLeafColor{0.28f, 0.45f, 0.22f, 1.0f};
const Color kGlassColor{0.2f, 0.26f, 0.32f, 1.0f};

// A pole with an arm over the street; the head glows and the light under it shines at night.
void BuildStreetLight(Entity& root) {
    // Centred at half its height, 3 m, so the pole runs from the root's origin up to 6 m.
    Entity& pole = AddChild(root, "Pole", {0.0f, kPoleHeight * 0.5f, 0.0f});
    pole.SetTag("Wall");
    pole.Add<BoxCollider>().size = {0.22f, kPoleHeight, 0.22f};
    // A cylinder is two units tall at scale one, so a y scale of 3 matches the 6 m collider.
    AddPrimitive(pole, "PoleMesh", PrimitiveType::Cylinder, Vector3::zero(), {0.22f, kPoleHeight * 0.5f, 0.22f},
                 kPoleColor);
    // Centred at half the reach, z = 0.8, so it spans from the pole's axis to the head at 1.6.
    AddPrimitive(root, "Arm", PrimitiveType::Box, {0.0f, kPoleHeight - 0.1f, kArmReach * 0.5f},
                 {0.12f, 0.12f, kArmReach}, kPoleColor);
    Entity& head = AddPrimitive(root, "Head", PrimitiveType::Box, {0.0f, kPoleHeight - 0.25f, kArmReach},
                                {0.5f, 0.2f, 0.8f}, kLampColor);
    head.SetTag(kLampHeadTag);
    // Hangs at 5 m, clear of the head, whose underside is at 5.65 m; the 16 m range easily reaches
    // the ground.
    Entity& light = AddChild(root, kLampLightName, {0.0f, kPoleHeight - 1.0f, kArmReach});
    light.Add<Light>(LightType::Point, kLampColor, kLampIntensity).range = kLampRange;
}

// A trunk to take cover behind and a crown of leaves above the reach of a jump.
void BuildTree(Entity& root) {
    // The centre at 1.6 m and the capsule's height of 3.2 m put the foot of the trunk at ground
    // level.
    Entity& trunk = AddChild(root, "Trunk", {0.0f, 1.6f, 0.0f});
    trunk.SetTag("Wall");
    CapsuleCollider& c = trunk.Add<CapsuleCollider>();
    c.radius = 0.3f;
    c.height = 3.2f;
    AddPrimitive(trunk, "TrunkMesh", PrimitiveType::Cylinder, Vector3::zero(), {0.5f, 1.6f, 0.5f}, kBarkColor);
    AddPrimitive(root, "Crown", PrimitiveType::Sphere, {0.0f, 4.4f, 0.0f}, {3.6f, 3.0f, 3.6f}, kLeafColor);
    // Shifted off the trunk's axis, so the crown is not symmetrical.
    AddPrimitive(root, "CrownTop", PrimitiveType::Sphere, {0.4f, 5.6f, 0.3f}, {2.4f, 2.0f, 2.4f}, kLeafColor);
}

// The mesh sits on the root itself, so the scale given to the piece stretches the pane directly.
void BuildWindow(Entity& root) {
    MeshRenderer& r = root.Add<MeshRenderer>(PrimitiveType::Box, kGlassColor);
    r.material().SetSurface(Surface::Metal);
    r.castShadows = false;
}

}  // namespace

void RegisterCityPieces(Engine& engine) {
    TemplateRegistry& templates = engine.templates();
    templates.Register(kStreetLightTemplate, BuildStreetLight);
    templates.Register(kCityTreeTemplate, BuildTree);
    templates.Register(kCityWindowTemplate, BuildWindow);
    level::PieceKinds::Register("StreetLight", {.templateName = kStreetLightTemplate});
    level::PieceKinds::Register("Tree", {.templateName = kCityTreeTemplate});
    // Only windows take a size from the level file; lamps and trees keep the metres built in
    // above.
    level::PieceKinds::Register("Window", {.templateName = kCityWindowTemplate, .scaled = true});
}

}  // namespace vl::content
