/*
 * Drives the scene frame by frame and swaps its content on a load. Each frame runs starts, physics
 * steps, ticks, scheduled work and end-of-frame work in a fixed order, with hooks between them.
 * Physics advances in fixed steps paid for from an accumulator of frame time.
 */
#include "platform/core/Engine.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace vl {
namespace {
Engine* g_engine = nullptr;
// Rounding slack so that 0.02 s worth of 1/60 s frames steps when it should.
constexpr double kStepSlack = 1e-9;
}  // namespace

// Engines nest: the newest becomes current, and its destructor hands back to the one before, so
// destroy them in reverse order.
Engine::Engine() : previous_(g_engine) {
    g_engine = this;
    Time::Reset();
    Random::SetSeed(0);
}

Engine::~Engine() {
    // Done while g_engine still points here, so teardown code that asks for Current gets this
    // engine.
    scene_.DestroyAll();
    g_engine = previous_;
}

Engine& Engine::Current() {
    VL_ASSERT(g_engine != nullptr, "No engine: create a vl::Engine before using scenes");
    return *g_engine;
}

Engine* Engine::CurrentOrNull() { return g_engine; }

void Engine::AddPhaseHook(EnginePhase phase, std::function<void()> hook) {
    // A hook must not add to the phase being run, since growing the vector would invalidate the
    // loop over it.
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::Frame(float unscaledDelta) {
    if (quit_) return;
    Time::BeginFrame(unscaledDelta);
    scene_.RunStarts();
    for (auto& hook : hooks_[static_cast<int>(EnginePhase::BeforePhysics)]) hook();

    const double fixed = Time::FixedDelta();
    // A maximum delta of 0.5 with a step of 0.25 allows 3 steps.
    const int maxSteps = static_cast<int>(std::ceil(Time::MaximumDelta() / fixed)) + 1;
    // A paused world does not step, and does not owe the steps afterwards either.
    if (!scene_.worldPaused()) accumulator_ += Time::Delta();
    stepsLastFrame_ = 0;
    // With a 0.02 step, six 1/60 s frames run 0, 1, 1, 1, 1 and 1 steps; the sixth needs the
    // slack.
    while (accumulator_ + kStepSlack >= fixed && stepsLastFrame_ < maxSteps) {
        Time::SetInPhysicsStep(true);
        scene_.RunPhysicsStep(static_cast<float>(fixed));
        Time::SetInPhysicsStep(false);
        accumulator_ -= fixed;
        ++stepsLastFrame_;
    }
    if (stepsLastFrame_ == maxSteps && accumulator_ > fixed) accumulator_ = 0.0;  // drop what cannot be caught up
    // 0.005 left over from a 0.02 step gives 0.25.
    Time::SetStepFraction(static_cast<float>(accumulator_ / fixed));

    for (auto& hook : hooks_[static_cast<int>(EnginePhase::Input)]) hook();
    scene_.RunFrameTicks();
    scene_.RunScheduled();
    scene_.RunAfterFrameTicks();
    scene_.RunEndOfFrame();
    if (pendingLoad_) {
        const SceneDefinition definition = std::move(*pendingLoad_);
        // Cleared before loading, so a RequestLoad made during the load survives for the next
        // frame.
        pendingLoad_.reset();
        PerformLoad(definition);
    }
    for (auto& hook : hooks_[static_cast<int>(EnginePhase::Render)]) hook();
}

void Engine::RunFrames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) Frame(unscaledDelta);
}

// A later request in the same frame replaces this one.
void Engine::RequestLoad(const SceneDefinition& definition) { pendingLoad_ = definition; }

bool Engine::LoadNow(std::string_view name) {
    const SceneDefinition* d = scenes_.Find(name);
    if (d == nullptr) {
        Log::Warn("SceneManager: no scene named '" + std::string(name) + "'");
        return false;
    }
    PerformLoad(*d);
    return true;
}

bool Engine::LoadNow(int buildIndex) {
    const SceneDefinition* d = scenes_.Find(buildIndex);
    if (d == nullptr) {
        Log::Warn("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    PerformLoad(*d);
    return true;
}

void Engine::PerformLoad(const SceneDefinition& definition) {
    scene_.UnloadForSceneChange();
    // Set before `build` runs, so building code sees the new scene's identity.
    scene_.SetIdentity(definition.name, definition.buildIndex);
    scene_.BeginBatch();
    if (definition.build) definition.build(scene_);
    scene_.EndBatch();
    for (auto& hook : hooks_[static_cast<int>(EnginePhase::SceneLoaded)]) hook();
}

void Engine::Quit() {
    if (quit_) return;
    scene_.QuitAll();
    scene_.DestroyAll();
    quit_ = true;
}

}  // namespace vl
