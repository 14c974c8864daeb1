/*
 * Simulates particles in a fixed pool whose live entries fill the front, from 0 to live_ - 1. Play
 * starts the clock and emission, OnFrame passes scaled time to Simulate, and Simulate emits, ages,
 * moves and removes particles. Stop ends emission only; playing_ stays set until the last particle
 * has died. Clear empties the pool at once but lets an emitting system carry on.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(ParticleSystem, duration, loop, playOnAwake, emissionRate, burstCount, startLifetime, startSpeed,
          startSize, endSizeFactor, startColor, endColor, gravityModifier, coneAngle, simulationSpeed)
VL_OPERATIONS(ParticleSystem, Play, Stop, Clear)

namespace {

constexpr float kGravity = 9.81f;  // m/s^2
constexpr int kMaxEmitsPerStep = 4096;  // a huge rate or a stall cannot spin for long

// Visual randomness has its own stream so effects never shift the game's seeded draws.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    // The low bit keeps the seed from being zero, a state the xorshift in Next01 could never
    // leave.
    return counter | 1u;
}

}  // namespace

ParticleSystem::ParticleSystem(int maxParticles)
    : pool_(static_cast<size_t>(maxParticles > 0 ? maxParticles : 1)), rng_(NextSeed()) {}

float ParticleSystem::Next01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits divided by 2^24 give 0 up to just below 1, and 24 bits fit a float exactly.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(scene().System<RenderRegistry>().particles, this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().particles, this); }

void ParticleSystem::OnFrame() { Simulate(Time::Delta() * simulationSpeed); }

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    // Restarts the clock and the emission remainder, but particles already alive stay.
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    live_ = 0;
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Capped at the pool size, since further particles would only replace ones from this same
    // burst.
    for (int i = 0; i < count && i < maxParticles(); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    int slot = live_;
    if (live_ == maxParticles()) {
        // Full: the oldest particle makes room.
        slot = 0;
        for (int i = 1; i < live_; ++i)
            if (pool_[static_cast<size_t>(i)].age > pool_[static_cast<size_t>(slot)].age) slot = i;
    } else {
        ++live_;
    }
    const float cone = Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Drawing the cosine evenly spreads directions evenly over the cone's solid angle instead of
    // crowding its axis. At 180 degrees it spans 1 to -1, a whole sphere.
    const float cosTheta = 1.0f - Next01() * (1.0f - std::cos(cone));
    // Rounding could take the difference just below zero, where sqrt would give NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Next01() * 2.0f * Mathf::PI;
    const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle& p = pool_[static_cast<size_t>(slot)];
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    p.age = 0.0f;
    // Simulate divides by the lifetime, so it must stay above zero.
    p.lifetime = startLifetime > 0.0f ? startLifetime : 0.001f;
    p.size = startSize;
    p.color = startColor;
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    if (playing_ && emitting_) {
        time_ += dt;
        // The fraction carries over between frames: a rate of 30 over 0.05 s adds 1.5, so one
        // particle is emitted and 0.5 is kept.
        emitAccumulator_ += std::max(0.0f, emissionRate) * dt;
        int emits = 0;
        while (emitAccumulator_ >= 1.0f && emits < kMaxEmitsPerStep) {
            EmitOne();
            emitAccumulator_ -= 1.0f;
            ++emits;
        }
        // Drops the backlog at the cap, or it would spill into the following frames.
        if (emits == kMaxEmitsPerStep) emitAccumulator_ = 0.0f;
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // Keeps the overshoot so loops hold their rhythm: 5.2 s with a duration of 5
                // resumes at 0.2. A step that spans several loops still gives one burst.
                time_ = std::fmod(time_, duration);
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    const Vector3 fall{0.0f, -kGravity * gravityModifier * dt, 0.0f};
    for (int i = 0; i < live_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is
            // updated in this step too. Pool order is therefore not age order.
            p = pool_[static_cast<size_t>(live_ - 1)];
            --live_;
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = Color::Lerp(startColor, endColor, t);
        p.size = startSize * Mathf::Lerp(1.0f, endSizeFactor, t);
        ++i;
    }
    if (!emitting_ && live_ == 0) playing_ = false;
}

}  // namespace vl
