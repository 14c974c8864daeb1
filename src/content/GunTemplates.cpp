/*
 * Builds the six base guns as entity templates: a model made of primitives, a muzzle flash, a pool
 * of tracers, synthesized sounds and the NewWeapon that refers to them. RegisterGunTemplates binds
 * a name to each kind, and the bound builder runs BuildGun, which passes the kind on wherever guns
 * differ. Clips live in function statics, so guns of one kind share a shot clip, while the reload
 * and empty clips are common to all kinds. Models point along +z, and the muzzle distances are
 * written out by hand apart from the barrel sizes, so the two have to be changed together.
 */
#include "content/GunTemplates.h"

#include <functional>

#include "content/SceneBuilding.h"
#include "effects/ScopeFlare.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/combat/GunTracer.h"
#include "player/combat/NewWeapon.h"

namespace vl::content {

namespace {

// The value indexes the clip array in ShotSoundOf and offsets the noise seed in ShotSound. A new
// kind therefore needs a larger array there, and reordering the kinds changes how their shots
// sound.
enum class GunKind { Pistol, Rifle, Shotgun, Scoped, Smg, Machine };

const Color kGunMetal{0.18f, 0.19f, 0.21f, 1.0f};
const Color kGunGrip{0.35f, 0.25f, 0.16f, 1.0f};
const Color kGunPolymer{0.10f, 0.10f, 0.11f, 1.0f};
const Color kScopeGlass{0.25f, 0.45f, 0.6f, 1.0f};

void Part(Entity& gun, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
          const Color& color, const Vector3& euler = Vector3::zero()) {
    AddPrimitive(gun, name, mesh, at, size, color, false, euler);
}

// The scope's lens flare, fading in once the gun is out.
void AddScopeGlint(Entity& gun, const Vector3& at) {
    // The flare starts disabled and at zero brightness, so a newly built gun shows no glint until
    // ScopeFlare, which holds the reference, brings it up.
    Entity& glint = AddChild(gun, "ScopeGlint", at);
    LensFlare& flare = glint.Add<LensFlare>();
    flare.color = {0.85f, 0.95f, 1.0f, 1.0f};
    flare.size = 0.1f;
    flare.brightness = 0.0f;
    flare.SetEnabled(false);
    glint.Add<ScopeFlare>().lensflare = flare;
}

// Barrels are cylinders laid along z.
void Barrel(Entity& gun, float length, float thickness, float z0) {
    // The cylinder is two units tall at scale 1, so its y scale takes half the length, and its
    // centre lies half a length past z0. The rifle's barrel, 0.3 long from z0 0.31, is centred at
    // z 0.46 with y scale 0.15 and runs from the front of the body at 0.31 to 0.61.
    Part(gun, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.02f, z0 + length * 0.5f},
         {thickness, length * 0.5f, thickness}, kGunMetal, {90.0f, 0.0f, 0.0f});
}

// A shape that reads as its kind from the first-person view: short and blocky pistols, long rifles with
// a stock, pumps under shotgun barrels, scopes on top of marksman guns, drums on machine guns.
void BuildModel(Entity& gun, GunKind kind) {
    // There is no default case: a kind added to the enum but not here would be built without a
    // model.
    switch (kind) {
        case GunKind::Pistol:
            Part(gun, "Slide", PrimitiveType::Box, {0.0f, 0.03f, 0.06f}, {0.04f, 0.045f, 0.2f}, kGunMetal);
            Part(gun, "Grip", PrimitiveType::Box, {0.0f, -0.05f, -0.01f}, {0.035f, 0.11f, 0.05f}, kGunGrip,
                 {-12.0f, 0.0f, 0.0f});
            break;
        case GunKind::Smg:
            Part(gun, "Body", PrimitiveType::Box, {0.0f, 0.02f, 0.08f}, {0.05f, 0.07f, 0.3f}, kGunPolymer);
            Barrel(gun, 0.12f, 0.025f, 0.23f);
            Part(gun, "Grip", PrimitiveType::Box, {0.0f, -0.06f, 0.0f}, {0.035f, 0.1f, 0.045f}, kGunPolymer);
            Part(gun, "Magazine", PrimitiveType::Box, {0.0f, -0.09f, 0.12f}, {0.03f, 0.16f, 0.04f}, kGunMetal);
            break;
        case GunKind::Rifle:
        case GunKind::Machine:
            Part(gun, "Body", PrimitiveType::Box, {0.0f, 0.02f, 0.1f}, {0.055f, 0.08f, 0.42f}, kGunPolymer);
            Barrel(gun, 0.3f, 0.03f, 0.31f);
            Part(gun, "Stock", PrimitiveType::Box, {0.0f, -0.01f, -0.2f}, {0.045f, 0.09f, 0.2f}, kGunPolymer);
            Part(gun, "Grip", PrimitiveType::Box, {0.0f, -0.07f, -0.02f}, {0.035f, 0.1f, 0.045f}, kGunPolymer);
            // Only the feed differs between the two kinds. Turning the drum 90 degrees about z
            // lays its axis across the gun, so it shows as a disc 0.14 in diameter and 0.08 wide.
            if (kind == GunKind::Machine)
                Part(gun, "Drum", PrimitiveType::Cylinder, {0.0f, -0.08f, 0.12f}, {0.14f, 0.04f, 0.14f},
                     kGunMetal, {0.0f, 0.0f, 90.0f});
            else
                Part(gun, "Magazine", PrimitiveType::Box, {0.0f, -0.1f, 0.12f}, {0.035f, 0.14f, 0.06f}, kGunMetal,
                     {15.0f, 0.0f, 0.0f});
            break;
        case GunKind::Shotgun:
            Part(gun, "Body", PrimitiveType::Box, {0.0f, 0.02f, 0.05f}, {0.06f, 0.08f, 0.28f}, kGunMetal);
            Barrel(gun, 0.45f, 0.04f, 0.18f);
            Part(gun, "Pump", PrimitiveType::Box, {0.0f, -0.03f, 0.35f}, {0.06f, 0.05f, 0.16f}, kGunGrip);
            Part(gun, "Stock", PrimitiveType::Box, {0.0f, -0.02f, -0.2f}, {0.05f, 0.1f, 0.22f}, kGunGrip);
            break;
        case GunKind::Scoped:
            Part(gun, "Body", PrimitiveType::Box, {0.0f, 0.02f, 0.1f}, {0.05f, 0.075f, 0.45f}, kGunGrip);
            Barrel(gun, 0.5f, 0.025f, 0.33f);
            Part(gun, "Stock", PrimitiveType::Box, {0.0f, -0.02f, -0.22f}, {0.045f, 0.1f, 0.22f}, kGunGrip);
            // With a half length of 0.14 around z 0.08 the tube ends at 0.22, where the lens sits.
            // The glint goes 0.01 further out, clear of the glass.
            Part(gun, "Scope", PrimitiveType::Cylinder, {0.0f, 0.1f, 0.08f}, {0.05f, 0.14f, 0.05f}, kGunMetal,
                 {90.0f, 0.0f, 0.0f});
            Part(gun, "Lens", PrimitiveType::Sphere, {0.0f, 0.1f, 0.22f}, {0.04f, 0.04f, 0.01f}, kScopeGlass);
            AddScopeGlint(gun, {0.0f, 0.1f, 0.23f});
            break;
    }
}

// Distance along z from the gun's root. The pistol's slide ends at 0.06 + 0.1 = 0.16 and gets
// 0.17; the shotgun's barrel ends at 0.18 + 0.45 = 0.63 and gets 0.64. The flash and the tracers
// share this point, so a barrel made longer without a change here would have them start inside it.
float MuzzleDistance(GunKind kind) {
    switch (kind) {
        case GunKind::Pistol: return 0.17f;
        case GunKind::Smg: return 0.36f;
        case GunKind::Shotgun: return 0.64f;
        default: return 0.62f;
    }
}

// A short bright cone at the muzzle, one burst per trigger pull.
ParticleSystem& AddMuzzleFlash(Entity& gun, GunKind kind) {
    Entity& muzzle = AddChild(gun, "Muzzle", {0.0f, 0.02f, MuzzleDistance(kind)});
    // Room for 32 particles covers two shotgun bursts of 14, should a second shot come before the
    // first has faded.
    ParticleSystem& flash = muzzle.Add<ParticleSystem>(32);
    // Nothing shows until the flash is played: it does not start by itself, and with an emission
    // rate of zero the burst is its only source of particles.
    flash.playOnAwake = false;
    flash.duration = 0.05f;
    flash.emissionRate = 0.0f;
    flash.burstCount = kind == GunKind::Shotgun ? 14 : 8;
    flash.startLifetime = 0.06f;
    flash.startSpeed = 3.0f;
    flash.startSize = kind == GunKind::Pistol ? 0.05f : 0.08f;
    flash.endSizeFactor = 0.3f;
    flash.startColor = Color(1.0f, 0.85f, 0.4f, 1.0f);
    flash.endColor = Color(1.0f, 0.4f, 0.1f, 0.0f);
    flash.coneAngle = 18.0f;
    return flash;
}

struct ShotTone {
    float cutoff = 3000.0f;  // Hz of the low pass: lower is a deeper boom
    float decay = 0.18f;     // seconds of the crack's decay
};

ShotTone ToneOf(GunKind kind) {
    switch (kind) {
        case GunKind::Pistol: return {3500.0f, 0.15f};
        case GunKind::Smg: return {4500.0f, 0.1f};
        case GunKind::Shotgun: return {1400.0f, 0.35f};
        case GunKind::Scoped: return {2200.0f, 0.45f};
        case GunKind::Machine: return {2600.0f, 0.16f};
        case GunKind::Rifle: break;
    }
    // Reached by the rifle, which breaks out of the switch to take the struct's defaults, 3000 Hz
    // and 0.18 s.
    return {};
}

// A crack and a boom: a noise burst through a low pass, heavier and longer for bigger guns.
SynthBuffer ShotSound(GunKind kind) {
    const ShotTone tone = ToneOf(kind);
    // The noise runs half as long again as the decay, leaving room for the tail: 0.35 s gives the
    // shotgun 0.525 s. ShotSoundOf states the same length before any samples exist, so the factor
    // 1.5 must stay equal in both places. The fixed seed, 7 for the pistol up to 12 for the
    // machine gun, gives each kind its own repeatable noise.
    SynthBuffer noise = AudioSynth::Noise(tone.decay * 1.5f, 1.0f, 7u + static_cast<std::uint32_t>(kind));
    AudioSynth::LowPass(noise, tone.cutoff);
    AudioSynth::ApplyDecay(noise, tone.decay);
    SynthBuffer thump = AudioSynth::Sweep(Waveform::Sine, 160.0f, 45.0f, tone.decay);
    AudioSynth::ApplyDecay(thump, tone.decay * 0.6f);
    AudioSynth::MixInto(noise, thump, 0.8f);
    // Comes last because adding the thump to the noise can push samples past full scale.
    AudioSynth::Normalize(noise);
    return noise;
}

// Added to kSlideAt it gives the length of the reload clip, 0.7 + 0.04 = 0.74 s, which BuildGun
// states to Lazy.
constexpr float kClickSeconds = 0.04f;
constexpr float kMagazineInAt = 0.45f;  // seconds into the reload sound
constexpr float kSlideAt = 0.7f;

// A short filtered tick: the metal parts of a gun meeting.
SynthBuffer Click(float hz, std::uint32_t seed) {
    SynthBuffer click = AudioSynth::Noise(kClickSeconds, 1.0f, seed);
    AudioSynth::LowPass(click, hz);
    AudioSynth::ApplyDecay(click, 0.015f);
    return click;
}

// The magazine out, then in and the slide racked.
SynthBuffer ReloadSound() {
    // The first tick sits at time zero and is the buffer the other two are mixed into. Each has
    // its own seed and cutoff, so they do not sound like one tick repeated.
    SynthBuffer sound = Click(2500.0f, 31u);
    AudioSynth::MixInto(sound, Click(1800.0f, 32u), 0.9f, kMagazineInAt);
    AudioSynth::MixInto(sound, Click(3200.0f, 33u), 1.0f, kSlideAt);
    AudioSynth::Normalize(sound, 0.6f);
    return sound;
}

SynthBuffer EmptySound() {
    SynthBuffer sound = Click(4000.0f, 41u);
    AudioSynth::Normalize(sound, 0.5f);
    return sound;
}

// Every gun of a kind shares its clips; they are synthesized when first heard (never in a run
// without sound), like the game's other sounds.
AudioClipPtr Lazy(const char* name, float seconds, std::function<SynthBuffer()> make) {
    // The length is stated up front because there are no samples to measure yet. As `make` runs
    // later, it must not capture references to locals of its caller.
    return AudioSynth::LazyClip(name, seconds, AudioSynth::kDefaultRate, std::move(make));
}

// Holds one slot per kind, filled on the first request and kept until the program ends, so the
// returned reference stays valid. The lambda copies `kind` because it runs after this call has
// returned.
const AudioClipPtr& ShotSoundOf(GunKind kind) {
    static AudioClipPtr clips[6];
    AudioClipPtr& clip = clips[static_cast<int>(kind)];
    if (!clip) clip = Lazy("GunShot", ToneOf(kind).decay * 1.5f, [kind] { return ShotSound(kind); });
    return clip;
}

// The flash comes before the tracer, which takes the flash's entity as its muzzle.
void BuildGun(Entity& gun, GunKind kind) {
    BuildModel(gun, kind);
    NewWeapon& weapon = gun.Add<NewWeapon>();
    weapon.IsPistol = kind == GunKind::Pistol;
    // Submachine and machine guns count as rifles too. The scoped gun sets none of the three kind
    // flags and is marked by CanScope alone.
    weapon.IsRifle = kind == GunKind::Rifle || kind == GunKind::Machine || kind == GunKind::Smg;
    weapon.IsShotgun = kind == GunKind::Shotgun;
    weapon.CanScope = kind == GunKind::Scoped;
    weapon.BulletImpact = kBulletImpactTemplate;
    ParticleSystem& flash = AddMuzzleFlash(gun, kind);
    weapon.MuzzleFlash = flash;
    // A pull of a shotgun streaks each of its pellets; the others need a few for a fast trigger.
    GunTracer& tracer = gun.Add<GunTracer>();
    tracer.PoolSize = kind == GunKind::Shotgun ? 12 : 4;
    tracer.Width = kind == GunKind::Pistol || kind == GunKind::Smg ? 0.025f : 0.035f;
    tracer.Muzzle = flash.entity();
    // Called once the size, width and muzzle are set, so that the pool is built from these values
    // and not from the defaults.
    tracer.BuildPool();
    weapon.tracer = tracer;
    AudioSource& source = gun.Add<AudioSource>();
    source.SetVolume(0.8f);
    weapon.shootSound = ShotSoundOf(kind);
    // Created with the first gun of any kind and shared by every later one.
    static const AudioClipPtr reload = Lazy("GunReload", kSlideAt + kClickSeconds, ReloadSound);
    static const AudioClipPtr empty = Lazy("GunEmpty", kClickSeconds, EmptySound);
    weapon.reloadSound = reload;
    weapon.emptySound = empty;
}

}  // namespace

void RegisterGunTemplates(Engine& engine) {
    TemplateRegistry& templates = engine.templates();
    // The lambdas only bind a kind to a name, so a difference between bases belongs in the
    // functions that take the kind, not here.
    templates.Register("PistolBase", [](Entity& e) { BuildGun(e, GunKind::Pistol); });
    templates.Register("RifleBase", [](Entity& e) { BuildGun(e, GunKind::Rifle); });
    templates.Register("ShotgunBase", [](Entity& e) { BuildGun(e, GunKind::Shotgun); });
    templates.Register("ScopedBase", [](Entity& e) { BuildGun(e, GunKind::Scoped); });
    templates.Register("SmgBase", [](Entity& e) { BuildGun(e, GunKind::Smg); });
    templates.Register("MachineGunBase", [](Entity& e) { BuildGun(e, GunKind::Machine); });
}

}  // namespace vl::content
