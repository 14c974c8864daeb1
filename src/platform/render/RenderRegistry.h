// The scene's active and enabled render components, kept by their enable and disable ticks so a
// frame gathers them without scanning every component of the scene.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SlotList.h"

namespace vl {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class LineRenderer;
class TrailRenderer;
class LensFlare;
class SpeedLines;

class RenderRegistry : public SceneSystem {
public:
    explicit RenderRegistry(Scene& /*scene*/) {}

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        // Order matters for "the first camera", so no swap-and-pop.
        std::erase(list, item);
    }

    std::vector<Camera*> cameras;
    SlotList<MeshRenderer> meshes;  // thousands in a city, and a switch of the world turns hundreds
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<LensFlare*> flares;
    std::vector<SpeedLines*> speedLines;
};

}  // namespace vl
