// The ground the player benchmarks stand the real player on: a fresh preference store, the game's
// registries and audio, a floor and a wall ahead, both tagged "Wall" so shots and throws end there.
#pragma once

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"

namespace vl::bench {

inline void SetUpPlayerYard(Engine& engine, const std::string& prefsFile, float floorSide, float wallDistance,
                            float wallWidth) {
    Prefs::Open((std::filesystem::temp_directory_path() / prefsFile).string());
    Physics::ResetSettings();
    Input::Reset();
    Input::Install(engine);
    content::RegisterAll(engine);
    Scene& scene = engine.scene();
    content::AddAudioManager(scene);
    Entity& floor = scene.CreateEntity("Floor");
    floor.SetTag("Wall");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.Add<BoxCollider>().size = {floorSide, 1.0f, floorSide};
    Entity& wall = scene.CreateEntity("Wall");
    wall.SetTag("Wall");
    wall.transform().SetPosition({0.0f, 3.0f, wallDistance});
    wall.Add<BoxCollider>().size = {wallWidth, 6.0f, 1.0f};
}

}  // namespace vl::bench
