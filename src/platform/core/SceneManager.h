// Scenes registered by name with build indices; loading replaces the current scene's content
// at the end of the frame, keeping entities marked to survive loads.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Scene;

using SceneBuilder = std::function<void(Scene& scene)>;

struct SceneDefinition {
    std::string name;
    int buildIndex = -1;
    SceneBuilder build;
};

class SceneManager {
public:
    // Registers (or replaces) a scene of the current engine.
    static void Register(std::string name, int buildIndex, SceneBuilder build);
    // Requests a load at the end of this frame; an unknown scene logs one line and changes nothing.
    static bool Load(int buildIndex);
    static bool Load(std::string_view name);
    [[nodiscard]] static int ActiveIndex();
    [[nodiscard]] static const std::string& ActiveName();
    [[nodiscard]] static bool Exists(std::string_view name);
    [[nodiscard]] static bool Exists(int buildIndex);
    [[nodiscard]] static int SceneCount();
    [[nodiscard]] static bool IsLoadPending();
};

class SceneRegistry {
public:
    void Register(std::string name, int buildIndex, SceneBuilder build);
    [[nodiscard]] const SceneDefinition* Find(std::string_view name) const;
    [[nodiscard]] const SceneDefinition* Find(int buildIndex) const;
    [[nodiscard]] const std::vector<SceneDefinition>& All() const { return scenes_; }

private:
    std::vector<SceneDefinition> scenes_;
};

}  // namespace vl
