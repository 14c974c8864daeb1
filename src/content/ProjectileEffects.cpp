#include "content/ProjectileEffects.h"

#include <functional>

#include "content/GunTemplates.h"
#include "content/SceneBuilding.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/combat/ExplosionKnoackback.h"
#include "player/combat/Grenade.h"
#include "player/combat/ImpactScript.h"

namespace vl::content {

namespace {

constexpr float kBlastLifetime = 2.5f;   // seconds: the smoke has thinned out by then
constexpr float kPushLifetime = 0.25f;   // seconds the blast throws limbs about
constexpr float kFlashLifetime = 0.12f;  // seconds of the bright core and its light
constexpr float kImpactLifetime = 1.0f;  // seconds: the sparks have fallen by then
constexpr float kImpactVolume = 0.5f;
constexpr float kImpactHearing = 30.0f;  // metres at which an impact fades out

// Removes `e` after `seconds`, the way every effect part goes.
ImpactScript& RemoveAfter(Entity& e, float seconds) {
    ImpactScript& removal = e.Add<ImpactScript>();
    removal.despawnTimer = seconds;
    return removal;
}

ParticleSystem& Burst(Entity& e, int count, float lifetime, float speed, float size, float growth,
                      const Color& from, const Color& to) {
    ParticleSystem& p = e.Add<ParticleSystem>(count);
    p.duration = 0.05f;
    p.emissionRate = 0.0f;
    p.burstCount = count;
    p.startLifetime = lifetime;
    p.startSpeed = speed;
    p.startSize = size;
    p.endSizeFactor = growth;
    p.coneAngle = 180.0f;
    p.startColor = from;
    p.endColor = to;
    return p;
}

void BuildExplosion(Entity& root) {
    Burst(root, 60, 0.55f, 6.0f, 0.8f, 2.0f, Color(1.0f, 0.85f, 0.45f, 1.0f), Color(0.9f, 0.25f, 0.05f, 0.0f));
    // Smoke rises out of the top of the fireball rather than filling its middle.
    Entity& smoke = AddChild(root, "Smoke", {0.0f, 1.2f, 0.0f});
    smoke.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& plume = Burst(smoke, 20, 2.2f, 2.0f, 0.6f, 4.0f, Color(0.55f, 0.53f, 0.5f, 0.35f),
                                  Color(0.4f, 0.4f, 0.4f, 0.0f));
    plume.coneAngle = 35.0f;

    Entity& flash = AddPrimitive(root, "Flash", PrimitiveType::Sphere, {}, {3.0f, 3.0f, 3.0f},
                                 Color(1.0f, 0.9f, 0.6f, 0.85f), false);
    MeshRenderer& core = *flash.Get<MeshRenderer>();
    core.material().SetShader(std::string(Shaders::Unlit));
    core.material().SetEmission(3.0f);
    flash.Add<Light>(LightType::Point, Color(1.0f, 0.7f, 0.35f, 1.0f), 4.0f).range = 14.0f;
    RemoveAfter(flash, kFlashLifetime);

    Entity& push = AddChild(root, "Push", {});
    SphereCollider& volume = push.Add<SphereCollider>();
    volume.isTrigger = true;
    volume.radius = Grenade::kGrenadeRadius;
    push.Add<ExplosionKnoackback>();
    RemoveAfter(push, kPushLifetime);

    RemoveAfter(root, kBlastLifetime);
}

// A short knock: a noise burst through a low pass, with a faint ring for the harder surfaces.
SynthBuffer ImpactSound(float cutoff, float ringHz, std::uint32_t seed) {
    SynthBuffer knock = AudioSynth::Noise(0.12f, 1.0f, seed);
    AudioSynth::LowPass(knock, cutoff);
    AudioSynth::ApplyDecay(knock, 0.03f);
    SynthBuffer ring = AudioSynth::Sweep(Waveform::Sine, ringHz, ringHz * 0.7f, 0.12f, 0.25f);
    AudioSynth::ApplyDecay(ring, 0.04f);
    AudioSynth::MixInto(knock, ring);
    AudioSynth::Normalize(knock, 0.7f);
    return knock;
}

const std::vector<AudioClipPtr>& ImpactSounds() {
    static const std::vector<AudioClipPtr> clips = [] {
        std::vector<AudioClipPtr> out;
        const float cutoffs[] = {1800.0f, 3200.0f, 5000.0f};
        const float rings[] = {900.0f, 1900.0f, 3100.0f};
        for (int i = 0; i < 3; ++i)
            out.push_back(AudioSynth::LazyClip("Impact", 0.12f, AudioSynth::kDefaultRate, [=] {
                return ImpactSound(cutoffs[i], rings[i], 61u + static_cast<std::uint32_t>(i));
            }));
        return out;
    }();
    return clips;
}

// Dust and sparks where a shot stops, with one of the knocks.
void BuildImpact(Entity& root) {
    Burst(root, 12, 0.35f, 4.0f, 0.04f, 1.0f, Color(1.0f, 0.8f, 0.45f, 1.0f), Color(0.5f, 0.45f, 0.4f, 0.0f));
    ParticleSystem& sparks = *root.Get<ParticleSystem>();
    sparks.gravityModifier = 1.0f;
    sparks.coneAngle = 50.0f;
    AudioSource& source = root.Add<AudioSource>();
    source.SetVolume(kImpactVolume);
    source.SetSpatialBlend(1.0f);
    source.SetMaxDistance(kImpactHearing);
    ImpactScript& impact = RemoveAfter(root, kImpactLifetime);
    impact.impactSounds.assign(ImpactSounds().begin(), ImpactSounds().end());
    impact.audioSource = source;
}

}  // namespace

void RegisterProjectileEffects(Engine& engine) {
    TemplateRegistry& templates = engine.templates();
    templates.Register("ExplosionBase", BuildExplosion);
    templates.Register(kBulletImpactTemplate, BuildImpact);
}

}  // namespace vl::content
