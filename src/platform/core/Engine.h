// Owns the scene, the template and scene registries and the frame loop:
// physics steps, input, frame ticks, routines and scheduled operations, after-frame ticks,
// deferred destroys, scene loads, render.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"

namespace vl {

// SceneLoaded runs after a scene has been built (a load at the end of a frame, or LoadNow), also when
// a scene reloads itself.
enum class EnginePhase { BeforePhysics, Input, Render, SceneLoaded, Count };

class Engine {
public:
    // The newest engine becomes current; time restarts at zero and the generator at its default seed.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static Engine* CurrentOrNull();

    [[nodiscard]] Scene& scene() { return scene_; }
    [[nodiscard]] TemplateRegistry& templates() { return templates_; }
    [[nodiscard]] SceneRegistry& sceneRegistry() { return scenes_; }
    // A registry of a layer above the core (the animator controllers), owned like the templates and
    // scenes: one of each type per engine, made on first use, gone with the engine.
    template <class T>
    [[nodiscard]] T& Service();

    // One whole frame of `unscaledDelta` real seconds.
    void Frame(float unscaledDelta);
    void RunFrames(int count, float unscaledDelta);
    // Loads a registered scene at once (start-up); false with a log line when unknown.
    bool LoadNow(std::string_view name);
    bool LoadNow(int buildIndex);
    void RequestLoad(const SceneDefinition& definition);
    [[nodiscard]] bool IsLoadPending() const { return pendingLoad_.has_value(); }
    // Application quit: every component's quit tick, then everything is destroyed.
    void Quit();

    void AddPhaseHook(EnginePhase phase, std::function<void()> hook);
    [[nodiscard]] int PhysicsStepsLastFrame() const { return stepsLastFrame_; }

private:
    void PerformLoad(const SceneDefinition& definition);

    struct ServiceSlot {
        const void* type = nullptr;  // one address per service type
        std::shared_ptr<void> object;
    };

    Engine* previous_ = nullptr;
    std::vector<ServiceSlot> services_;  // outlives the scene, whose components may still use them
    Scene scene_;
    TemplateRegistry templates_;
    SceneRegistry scenes_;
    std::optional<SceneDefinition> pendingLoad_;
    std::vector<std::function<void()>> hooks_[static_cast<int>(EnginePhase::Count)];
    double accumulator_ = 0.0;
    int stepsLastFrame_ = 0;
    bool quit_ = false;
};

template <class T>
T& Engine::Service() {
    static constexpr char kType = 0;
    for (const ServiceSlot& slot : services_)
        if (slot.type == &kType) return *static_cast<T*>(slot.object.get());
    services_.push_back({&kType, std::make_shared<T>()});
    return *static_cast<T*>(services_.back().object.get());
}

}  // namespace vl
