// CPU particles in a fixed pool: emitted from the entity along its forward within a cone,
// moved each frame by their speed and gravity, drawn as camera-facing quads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Recycler.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;  // metres per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
    VL_COMPONENT(ParticleSystem)
public:
    // Recycled storage: effects spawned on every hit get a used pool, not a fresh one.
    using ParticleList = std::vector<Particle, recycler::Allocator<Particle>>;

    explicit ParticleSystem(int maxParticles = 256);

    float duration = 1.0f;          // seconds of emission per play
    bool loop = false;              // restart emission after each duration
    bool playOnAwake = true;        // plays when first enabled
    float emissionRate = 10.0f;     // particles per second while playing, >= 0
    int burstCount = 0;             // particles emitted at once when play starts
    float startLifetime = 1.0f;     // seconds, > 0
    float startSpeed = 5.0f;        // metres per second
    float startSize = 0.1f;         // metres
    float endSizeFactor = 1.0f;     // size at end of life relative to start
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at end of life
    float gravityModifier = 0.0f;   // times 9.81 m/s^2 downwards
    float coneAngle = 25.0f;        // degrees from forward; 180 emits in every direction
    float simulationSpeed = 1.0f;

    void Play();
    // Stops emitting; live particles fade out (Clear removes them at once).
    void Stop();
    void Clear();
    // Emits `count` particles now (beyond the pool's capacity the oldest are replaced).
    void Emit(int count);
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isEmitting() const { return playing_ && emitting_; }
    [[nodiscard]] bool IsAlive() const { return playing_ || live_ > 0; }
    [[nodiscard]] int particleCount() const { return live_; }
    [[nodiscard]] int maxParticles() const { return static_cast<int>(pool_.size()); }
    // Live particles occupy the first particleCount() slots.
    [[nodiscard]] const ParticleList& particles() const { return pool_; }
    // Seconds into the current play.
    [[nodiscard]] float time() const { return time_; }

    // Advances by dt seconds (the frame tick calls it with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void EmitOne();
    [[nodiscard]] float Next01();

    ParticleList pool_;
    int live_ = 0;
    int oldest_ = 0;  // slot replaced when the pool is full
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool awoken_ = false;
    std::uint32_t rng_ = 0;
};

}  // namespace vl
