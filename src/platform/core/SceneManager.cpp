/*
 * Keeps the table of scenes and turns load requests into calls on the current engine. The static
 * SceneManager methods hold no state of their own: each asks Engine::Current() or
 * Scene::Current(), so the answers depend on what is current at the call. Register fills the
 * engine's registry; Load looks a scene up there and hands its definition to RequestLoad. A true
 * result from Load means the request was made, not that the scene is already active.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace vl {

void SceneRegistry::Register(std::string name, int buildIndex, SceneBuilder build) {
    // Drops both the entry with this name and the entry with this index, which keeps each unique,
    // so Find has at most one match. With A at 1 and B at 2, registering B at 1 removes both and
    // leaves one scene.
    std::erase_if(scenes_, [&](const SceneDefinition& d) { return d.name == name || d.buildIndex == buildIndex; });
    scenes_.push_back({std::move(name), buildIndex, std::move(build)});
    std::sort(scenes_.begin(), scenes_.end(),
              [](const SceneDefinition& a, const SceneDefinition& b) { return a.buildIndex < b.buildIndex; });
}

// The pointer leads into scenes_, so use it before the next Register, which erases, appends and
// sorts.
const SceneDefinition* SceneRegistry::Find(std::string_view name) const {
    for (const SceneDefinition& d : scenes_)
        if (d.name == name) return &d;
    return nullptr;
}

const SceneDefinition* SceneRegistry::Find(int buildIndex) const {
    for (const SceneDefinition& d : scenes_)
        if (d.buildIndex == buildIndex) return &d;
    return nullptr;
}

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder build) {
    Engine::Current().sceneRegistry().Register(std::move(name), buildIndex, std::move(build));
}

bool SceneManager::Load(int buildIndex) {
    const SceneDefinition* d = Engine::Current().sceneRegistry().Find(buildIndex);
    if (d == nullptr) {
        Log::Warn("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    Engine::Current().RequestLoad(*d);
    return true;
}

bool SceneManager::Load(std::string_view name) {
    const SceneDefinition* d = Engine::Current().sceneRegistry().Find(name);
    if (d == nullptr) {
        Log::Warn("SceneManager: no scene named '" + std::string(name) + "'");
        return false;
    }
    Engine::Current().RequestLoad(*d);
    return true;
}

int SceneManager::ActiveIndex() { return Scene::Current().buildIndex(); }
const std::string& SceneManager::ActiveName() { return Scene::Current().name(); }
bool SceneManager::Exists(std::string_view name) { return Engine::Current().sceneRegistry().Find(name) != nullptr; }
bool SceneManager::Exists(int buildIndex) { return Engine::Current().sceneRegistry().Find(buildIndex) != nullptr; }
int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().sceneRegistry().All().size()); }
bool SceneManager::IsLoadPending() { return Engine::Current().IsLoadPending(); }

}  // namespace vl
