#include "content/GeneratedRunScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/BuildingCubes.h"
#include "content/LevelPieces.h"
#include "content/Palette.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/TraversalTemplates.h"
#include "flow/LevelGeneratorNew.h"
#include "flow/LevelGeneratorRun.h"
#include "flow/LevelPrefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

constexpr float kLaneWidth = 6.0f;      // m
constexpr float kSlab = 1.0f;           // m, thickness of the lane's floors
constexpr float kStreetGap = 3.0f;      // m between the lane's edge and the buildings
constexpr float kBuildingDepth = 8.0f;  // m across
constexpr float kStandHeight = 1.05f;   // m above the floor where the player's capsule starts
constexpr float kStartLength = 8.0f;    // m of floor behind the first piece
constexpr float kFinishLength = 8.0f;   // m of floor after the last one
constexpr float kKillMargin = 80.0f;    // m the kill volume reaches past each end of the lane

struct RunLook {
    std::shared_ptr<Material> lane, ramp;
};

// A floor slab whose top is at `top` (m), spanning z from `z0` to `z1` in the piece's space.
Entity& Floor(Entity& piece, const char* name, float top, float z0, float z1,
              const std::shared_ptr<Material>& m) {
    Entity& e = AddChild(piece, name, {0.0f, top - kSlab * 0.5f, (z0 + z1) * 0.5f});
    e.transform().SetLocalScale({kLaneWidth, kSlab, z1 - z0});
    e.Add<BoxCollider>();
    e.Add<MeshRenderer>(PrimitiveType::Box, m);
    return e;
}

// Buildings on both sides of a stretch of the lane, their roofs at random heights.
void Buildings(Entity& piece, float length, float floorTop) {
    for (float side : {-1.0f, 1.0f}) {
        const float height = std::round(Random::Range(6.0f, 18.0f));
        Entity* cube = Spawn(Random::Value() < 0.3f ? kBlueBuildingCubeTemplate : kBuildingCubeTemplate,
                             Vector3::zero(), Quaternion::identity(), &piece.transform());
        if (cube == nullptr) continue;
        const float x = side * (kLaneWidth * 0.5f + kStreetGap + kBuildingDepth * 0.5f);
        cube->transform().SetLocalPosition({x, floorTop - 4.0f + height * 0.5f, length * 0.5f});
        cube->transform().SetLocalScale({kBuildingDepth, height, length});
    }
}

Entity& Exit(Entity& piece, float top, float length) {
    Entity& end = AddChild(piece, "End", {0.0f, top, length});
    piece.Add<LevelPrefab>().End = end;
    return end;
}

void Flat(Entity& piece, const RunLook& look) {
    Floor(piece, "Lane", 0.0f, 0.0f, 12.0f, look.lane);
    Buildings(piece, 12.0f, 0.0f);
    Exit(piece, 0.0f, 12.0f);
}

void Ramp(Entity& piece, const RunLook& look) {
    constexpr float kRise = 1.5f, kRun = 8.0f, kFlatBefore = 4.0f, kFlatAfter = 4.0f;
    Floor(piece, "Lane", 0.0f, 0.0f, kFlatBefore, look.lane);
    // The slab's top runs from the first floor's edge to the second's.
    const float pitch = std::atan2(kRise, kRun);
    const float slope = std::sqrt(kRise * kRise + kRun * kRun);
    const Vector3 normal{0.0f, std::cos(pitch), -std::sin(pitch)};
    const Vector3 topCentre{0.0f, kRise * 0.5f, kFlatBefore + kRun * 0.5f};
    Entity& ramp = AddChild(piece, "Ramp", topCentre - normal * (kSlab * 0.5f));
    ramp.transform().SetLocalEulerAngles({-pitch * 57.29578f, 0.0f, 0.0f});
    ramp.transform().SetLocalScale({kLaneWidth, kSlab, slope});
    ramp.Add<BoxCollider>();
    ramp.Add<MeshRenderer>(PrimitiveType::Box, look.ramp);
    const float end = kFlatBefore + kRun + kFlatAfter;
    Floor(piece, "Landing", kRise, kFlatBefore + kRun, end, look.lane);
    Buildings(piece, end, 0.0f);
    Exit(piece, kRise, end);
}

void Drop(Entity& piece, const RunLook& look) {
    constexpr float kDrop = 1.5f, kUpper = 8.0f, kLength = 14.0f;
    Floor(piece, "Lane", 0.0f, 0.0f, kUpper, look.lane);
    Floor(piece, "Lower", -kDrop, kUpper, kLength, look.ramp);
    Buildings(piece, kLength, -kDrop);
    Exit(piece, -kDrop, kLength);
}

void Vault(Entity& piece, const RunLook& look) {
    Floor(piece, "Lane", 0.0f, 0.0f, 12.0f, look.lane);
    if (Entity* block = Spawn(kVaultLowTemplate, Vector3::zero(), Quaternion::identity(), &piece.transform()))
        block->transform().SetLocalPosition({0.0f, 0.0f, 6.0f});
    Buildings(piece, 12.0f, 0.0f);
    Exit(piece, 0.0f, 12.0f);
}

const char* const kPieces[] = {"RunFlat", "RunRamp", "RunDrop", "RunVault"};

void AddSeedLabel(Scene& scene, std::uint32_t seed) {
    Entity& canvas = AddCanvas(scene, "SeedHud", 4);
    // Under the run's clock at the top left.
    Entity& label = AddLabel(scene, canvas, "Seed " + std::to_string(seed), {}, 34.0f, {360.0f, 50.0f});
    RectTransform& rt = *label.Get<RectTransform>();
    rt.SetAnchor({0.0f, 1.0f});
    rt.anchoredPosition = {200.0f, -120.0f};
    label.Get<Text>()->color = {1.0f, 1.0f, 1.0f, 0.85f};
}

void BuildGeneratedRun(Scene& scene) {
    // The seed seeds the whole run, so a replay of it (which records the run's seed) lays the same course.
    const std::uint32_t seed = LevelGeneratorRun::ChosenSeed().value_or(
        static_cast<std::uint32_t>(Random::Seed() % (LevelGeneratorRun::kMaxSeed + 1ull)));
    Random::SetSeed(seed);
    AddSun(scene);

    Entity& start = scene.CreateEntity("StartFloor");
    start.transform().SetPosition({0.0f, -kSlab * 0.5f, -kStartLength * 0.5f});
    start.transform().SetLocalScale({kLaneWidth, kSlab, kStartLength});
    start.Add<BoxCollider>();
    start.Add<MeshRenderer>(PrimitiveType::Box, palette::kGround).material().SetSurface(Surface::Concrete);

    Entity& holder = scene.CreateEntity("GeneratedTrack");
    LevelGeneratorNew& track = holder.Add<LevelGeneratorNew>();
    track.Levelprefabs.assign(std::begin(kPieces), std::end(kPieces));
    track.TrackLength = static_cast<float>(kGeneratedRunPieces);
    track.MinY = -0.8f;  // steps down only: a step up would stop a runner
    track.MaxY = 0.0f;
    track.Generate();  // now, so the finish can go where the track ends

    const Vector3 end = holder.transform().TransformPoint(track.nextSpawnLocation());
    float lowest = std::min(0.0f, end.y);
    for (const Transform* piece : holder.transform().children())
        lowest = std::min(lowest, piece->position().y - 1.5f);
    Entity& finishFloor = scene.CreateEntity("FinishFloor");
    finishFloor.transform().SetPosition(end + Vector3{0.0f, -kSlab * 0.5f, kFinishLength * 0.5f});
    finishFloor.transform().SetLocalScale({kLaneWidth, kSlab, kFinishLength});
    finishFloor.Add<BoxCollider>();
    finishFloor.Add<MeshRenderer>(PrimitiveType::Box, palette::kGround)
        .material()
        .SetSurface(Surface::Concrete);
    Entity& finish =
        AddFinishTrigger(scene, end + Vector3{0.0f, 1.5f, kFinishLength * 0.5f}, {kLaneWidth, 3.0f, 2.0f});
    PlaceFinishPad(finish, end.y);
    // A runner who keeps going past the finish falls a long way before the volume's depth: it reaches
    // far beyond both ends, so no fall is endless.
    const float nearEnd = -kStartLength - kKillMargin;
    const float farEnd = end.z + kFinishLength + kKillMargin;
    AddKillVolume(scene, {0.0f, lowest - 10.0f, (nearEnd + farEnd) * 0.5f}, {80.0f, 4.0f, farEnd - nearEnd});

    Entity* player = Spawn(kPlayerTemplateName, {0.0f, kStandHeight, -kStartLength * 0.5f});
    AddRunFlow(scene, player, "Generated run " + std::to_string(seed));
    AddSeedLabel(scene, seed);
}

}  // namespace

void RegisterGeneratedRunScene(Engine& engine) {
    RegisterLevelPieces(engine);
    const auto look = std::make_shared<RunLook>();
    look->lane = Material::Create(palette::kGround);
    look->lane->SetSurface(Surface::Concrete);
    look->ramp = Material::Create(palette::kObstacle);
    look->ramp->SetSurface(Surface::Concrete);
    using Builder = void (*)(Entity&, const RunLook&);
    const Builder builders[] = {Flat, Ramp, Drop, Vault};
    for (std::size_t i = 0; i < std::size(kPieces); ++i)
        engine.templates().Register(kPieces[i],
                                    [look, build = builders[i]](Entity& root) { build(root, *look); });
    engine.sceneRegistry().Register(kGeneratedRunSceneName, kGeneratedRunSceneIndex, BuildGeneratedRun);
}

}  // namespace vl::content
