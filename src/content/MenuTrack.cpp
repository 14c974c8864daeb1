#include "content/MenuTrack.h"

#include <cmath>

#include "content/BuildingCubes.h"
#include "content/SceneBuilding.h"
#include "effects/Contour.h"
#include "flow/LevelGenerator.h"
#include "flow/LevelGeneratorMenu.h"
#include "flow/LevelGeneratorMenuGlide.h"
#include "flow/LevelGeneratorPieces.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/render/RenderSettings.h"

namespace vl::content {

namespace {

constexpr float kRoofSize = 6.0f;       // m, each rooftop's width and depth
constexpr float kTowerHeight = 24.0f;   // m below the roof
constexpr float kEyeHeight = 3.5f;      // m above the roofs, where the camera glides
constexpr float kSkylineBase = -30.0f;  // m: the city's towers stand lower than the track's
constexpr float kSkylineSide = 65.0f;   // m from the track's line to the middle of each side's towers

// A tower whose roof is the piece's own place: the track runs over the roofs.
TemplateBuilder Rooftop(const char* cube) {
    return [cube](Entity& root) {
        if (Entity* tower = Spawn(cube, Vector3::zero(), Quaternion::identity(), &root.transform())) {
            tower->transform().SetLocalPosition({0.0f, -kTowerHeight * 0.5f, 0.0f});
            tower->transform().SetLocalScale({kRoofSize, kTowerHeight, kRoofSize});
        }
    };
}

// A tower of the skyline round the track, of a random height and girth.
TemplateBuilder SkylineTower(const char* cube) {
    return [cube](Entity& root) {
        Entity* tower = Spawn(cube, Vector3::zero(), Quaternion::identity(), &root.transform());
        if (tower == nullptr) return;
        const float height = std::round(Random::Range(12.0f, 48.0f));
        const float girth = std::round(Random::Range(8.0f, 16.0f));
        tower->transform().SetLocalPosition({0.0f, kSkylineBase + height * 0.5f, 0.0f});
        tower->transform().SetLocalScale({girth, height, girth});
    };
}

// The towers of one side of the track, scattered by LevelGenerator under `holder`.
void AddSkylineSide(Scene& scene, float side, float trackLength) {
    Entity& holder = scene.CreateEntity(side < 0.0f ? "SkylineLeft" : "SkylineRight");
    holder.transform().SetPosition({side * kSkylineSide, 0.0f, trackLength * 0.5f});
    LevelGenerator& city = holder.Add<LevelGenerator>();
    city.Levelprefabs = {kMenuSkylineTemplate, kMenuSkylineTemplate, kMenuSkylineBlueTemplate};
    city.parent = holder;
    city.count = 70.0f;
    city.x = 30.0f;
    city.z = trackLength * 0.5f + 40.0f;
    city.Generate();
}

}  // namespace

void RegisterMenuTrack(Engine& engine) {
    engine.templates().Register(kMenuRooftopTemplate, Rooftop(kBuildingCubeTemplate));
    engine.templates().Register(kMenuRooftopBlueTemplate, Rooftop(kBlueBuildingCubeTemplate));
    engine.templates().Register(kMenuSkylineTemplate, SkylineTower(kBuildingCubeTemplate));
    engine.templates().Register(kMenuSkylineBlueTemplate, SkylineTower(kBlueBuildingCubeTemplate));
}

void AddMenuTrack(Scene& scene, Entity& camera) {
    AddSun(scene);
    RenderSettings& look = RenderSettings::Of(scene);
    look.fogDensity = 0.008f;
    look.skyTop = {0.16f, 0.3f, 0.62f, 1.0f};
    look.skyHorizon = {0.93f, 0.72f, 0.55f, 1.0f};  // a low evening sun behind the city
    look.fogColor = {0.8f, 0.7f, 0.62f, 1.0f};

    Entity& holder = scene.CreateEntity("MenuTrack");
    Entity& start = AddChild(holder, "TrackStart", Vector3::zero());
    LevelGeneratorMenu& track = holder.Add<LevelGeneratorMenu>();
    track.Levelprefabs = {kMenuRooftopTemplate, kMenuRooftopTemplate, kMenuRooftopBlueTemplate};
    track.TrackLength = 80.0f;
    track.MinX = -1.4f, track.MaxX = 1.4f;  // a metre's jog sideways at most, so it keeps clear of the city
    track.MinY = -1.4f, track.MaxY = 1.4f;  // a storey up or down at most
    track.MinZ = 6.0f, track.MaxZ = 8.4f;   // touching roofs or gaps of up to two metres
    track.Oldprefab = start;
    // Laid while the scene is built, so the roofs are dressed with the rest of its cubes.
    generator::WithSeed(kMenuTrackSeed, [&] {
        track.Generate();
        const float length = track.Oldprefab ? track.Oldprefab->transform().position().z : 0.0f;
        for (float side : {-1.0f, 1.0f}) AddSkylineSide(scene, side, length);
    });

    LevelGeneratorMenuGlide& glide = camera.Add<LevelGeneratorMenuGlide>();
    glide.track = track;
    glide.offset = {0.0f, kEyeHeight, 0.0f};
    glide.speed = 5.0f;
    glide.lookAhead = 16.0f;
    // Thin dark outlines over the colours, as an inked drawing.
    Contour& ink = camera.Add<Contour>();
    ink._background = {0.0f, 0.0f, 0.0f, 0.0f};
    ink._foreground = {0.08f, 0.07f, 0.1f, 0.7f};
    ink._lowerThreshold = 0.2f;
    ink._upperThreshold = 0.6f;
}

}  // namespace vl::content
