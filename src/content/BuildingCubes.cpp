#include "content/BuildingCubes.h"

#include <memory>
#include <vector>

#include "content/SceneBuilding.h"
#include "flow/BlueDecoration.h"
#include "flow/EasyCubePrefab.h"
#include "flow/PieceKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace vl::content {

namespace {

// Decorations stand just proud of the unit cube's faces (the root's scale sizes the whole cube).
constexpr float kFace = 0.505f;
constexpr float kThin = 0.02f;

struct CubeLook {
    const char* tag;
    bool blue;
    std::shared_ptr<Material> body, glass, trim, light;
};

std::shared_ptr<Material> Lit(Color color, Surface surface, float emission = 0.0f) {
    auto m = Material::Create(color);
    m->SetSurface(surface);
    m->SetEmission(emission);
    return m;
}

Entity& Part(Entity& parent, const char* name, const Vector3& at, const Vector3& scale,
             const std::shared_ptr<Material>& material) {
    Entity& e = AddChild(parent, name, at);
    e.transform().SetLocalScale(scale);
    e.Add<MeshRenderer>(PrimitiveType::Box, material);
    return e;
}

void BuildCube(Entity& root, const CubeLook& look) {
    root.SetTag(look.tag);
    // The collider sits on a child: a neighbour's probe recognises a cube by the hit collider's parent.
    Entity& body = Part(root, "Body", Vector3::zero(), Vector3::one(), look.body);
    body.SetTag("Wall");
    body.Add<BoxCollider>();

    EasyCubePrefab& cube = root.Add<EasyCubePrefab>();
    // A window and its sill on each side, turned to face outwards.
    auto side = [&](const char* pane, const char* sill, const Vector3& normal, float yaw) {
        Entity& w =
            Part(root, pane, normal * kFace + Vector3{0.0f, 0.08f, 0.0f}, {0.7f, 0.45f, kThin}, look.glass);
        Entity& s = Part(root, sill, normal * (kFace + 0.02f) + Vector3{0.0f, -0.17f, 0.0f},
                         {0.78f, 0.05f, 0.06f}, look.trim);
        w.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        s.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        return std::vector<Ref<Entity>>{w, s};
    };
    cube.Front = side("FrontWindow", "FrontSill", Vector3::forward(), 0.0f);
    cube.Back = side("BackWindow", "BackSill", Vector3::back(), 180.0f);
    cube.Right = side("RightWindow", "RightSill", Vector3::right(), 90.0f);
    cube.Left = side("LeftWindow", "LeftSill", Vector3::left(), -90.0f);
    cube.Top = {Part(root, "RoofCap", {0.0f, kFace, 0.0f}, {0.9f, kThin, 0.9f}, look.trim),
                Part(root, "RoofVent", {0.22f, kFace + 0.04f, -0.2f}, {0.18f, 0.08f, 0.18f}, look.trim)};
    cube.Bottom = {Part(root, "Plinth", {0.0f, -0.46f, 0.0f}, {1.012f, 0.08f, 1.012f}, look.trim)};

    // The extra decoration and the points that place it: a sign midway along the front's top edge, or
    // for the blue cube a lamp on its first point.
    const float cornerX = look.blue ? 0.42f : -0.4f;
    Entity& refA = AddChild(root, "RefPoint1", {cornerX, 0.44f, kFace + kThin});
    Entity& refB = AddChild(root, "RefPoint2", {-cornerX, 0.44f, kFace + kThin});
    Entity& extra = look.blue ? Part(root, "BlueLamp", Vector3::zero(), {0.08f, 0.08f, 0.08f}, look.light)
                              : Part(root, "SignStrip", Vector3::zero(), {0.6f, 0.06f, kThin}, look.light);
    BlueDecoration& place = extra.Add<BlueDecoration>();
    place.refpoint1 = refA;
    place.refpoint2 = refB;
    place.IsBlueCube = look.blue;
    extra.SetActive(false);  // the cube shows it on its first tick
    cube.BlueDecoration = extra;
}

}  // namespace

void RegisterBuildingCubes(Engine& engine) {
    const auto plain = std::make_shared<CubeLook>(
        CubeLook{kBuildingCubeTemplate, false, Lit({0.62f, 0.6f, 0.57f, 1.0f}, Surface::Concrete),
                 Lit({0.16f, 0.24f, 0.34f, 1.0f}, Surface::Plain, 0.25f),
                 Lit({0.4f, 0.39f, 0.38f, 1.0f}, Surface::Concrete),
                 Lit({0.3f, 0.6f, 1.0f, 1.0f}, Surface::Plain, 1.4f)});
    const auto blue = std::make_shared<CubeLook>(
        CubeLook{kBlueBuildingCubeTemplate, true, Lit({0.36f, 0.45f, 0.58f, 1.0f}, Surface::Metal),
                 Lit({0.12f, 0.3f, 0.5f, 1.0f}, Surface::Plain, 0.35f),
                 Lit({0.25f, 0.3f, 0.38f, 1.0f}, Surface::Metal),
                 Lit({0.25f, 0.55f, 1.0f, 1.0f}, Surface::Plain, 2.0f)});
    // One set of materials per kind, shared by every copy: a city of cubes costs no material each.
    engine.templates().Register(kBuildingCubeTemplate, [plain](Entity& root) { BuildCube(root, *plain); });
    engine.templates().Register(kBlueBuildingCubeTemplate, [blue](Entity& root) { BuildCube(root, *blue); });
    for (const char* name : {kBuildingCubeTemplate, kBlueBuildingCubeTemplate})
        level::PieceKinds::Register(name, {.templateName = name, .scaled = true});
    // Every scene's cubes are dressed once it is built, its colliders in place.
    engine.AddPhaseHook(EnginePhase::SceneLoaded, [&engine] { DressBuildingCubes(engine.scene()); });
}

int DressBuildingCubes(Scene& scene) {
    std::vector<EasyCubePrefab*> cubes;
    scene.FindComponents<EasyCubePrefab>(cubes);
    for (EasyCubePrefab* cube : cubes) cube->RemoveBlueDecoration();
    return static_cast<int>(cubes.size());
}

}  // namespace vl::content
