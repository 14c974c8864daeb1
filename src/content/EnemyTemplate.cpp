/*
 * Registers a builder that assembles one enemy able to serve as any of the kinds. The root holds a
 * trigger sphere and the CheckEnable switch; its content child holds the physics body, the
 * EnemyAI, the health and the ragdoll model. Helper functions then hang weapons, sounds, sensors
 * and rays on that content and store references to them in the EnemyAI's fields. The body has to
 * be built before the weapons, which attach to its mount, head and chest. Synthesized clips are
 * function-local statics, shared by the enemies built after the first.
 */
#include "content/EnemyTemplate.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "content/EnemyAnimators.h"
#include "content/EnemyBody.h"
#include "content/EnemyLooks.h"
#include "content/Palette.h"
#include "content/PhysicsLayers.h"
#include "content/SceneBuilding.h"
#include "content/SensorBuilding.h"
#include "enemies/BodyMesh.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RaycastDirection.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/movement/DetectObstruction.h"

namespace vl::content {

namespace {

// Weapons and gear: dull metal and wood, so the uniforms carry the colour.
const Color kRag{0.35f, 0.33f, 0.3f, 1.0f};
const Color kWound{0.45f, 0.08f, 0.06f, 1.0f};
const Color kPustule{0.95f, 0.7f, 0.2f, 1.0f};

// Also sets the capsule's centre in BuildEnemy at half this height, 0.925 m, so that the capsule
// runs from the feet at 0 up to 1.85 m.
constexpr float kCapsuleHeight = 1.85f;  // m, feet to the top of the head
constexpr float kCapsuleRadius = 0.35f;  // m
constexpr float kCheckRadius = 1.0f;     // m, the root's "enemyCheck" sphere

// Drops the entity AddPrimitive returns; a piece that needs its renderer afterwards, like the
// pustules, calls AddPrimitive directly.
void Part(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
          const Color& color, const Vector3& euler = Vector3::zero()) {
    AddPrimitive(parent, name, mesh, at, size, color, true, euler);
}

// The path is relative to the model and must exist: the result of Find is used without a check.
Entity& Child(const Entity& model, const char* path) { return model.transform().Find(path)->entity(); }

// Shots, groans and the grunt, synthesized when first heard.
AudioClipPtr Lazy(const char* name, float seconds, std::function<SynthBuffer()> make) {
    // The length is stated apart from the generator, so it has to agree with the buffer that make
    // returns.
    return AudioSynth::LazyClip(name, seconds, AudioSynth::kDefaultRate, std::move(make));
}

// A gunshot is filtered noise with a falling sine thump under it. The noise lasts 1.5 times the
// decay: 0.2 s gives the pistol's 0.3 s clip and 0.16 s the rifle's 0.24 s. Those are the lengths
// passed to Lazy, so a new decay means a new length there too.
SynthBuffer Shot(float cutoff, float decay, std::uint32_t seed) {
    SynthBuffer noise = AudioSynth::Noise(decay * 1.5f, 1.0f, seed);
    AudioSynth::LowPass(noise, cutoff);
    AudioSynth::ApplyDecay(noise, decay);
    SynthBuffer thump = AudioSynth::Sweep(Waveform::Sine, 150.0f, 50.0f, decay);
    // The thump fades faster than the noise, at 0.12 s against 0.2 s for the pistol, so it marks
    // the start of the shot and leaves the tail to the noise.
    AudioSynth::ApplyDecay(thump, decay * 0.6f);
    AudioSynth::MixInto(noise, thump, 0.7f);
    // Comes after the mix because adding the thump changes the peak level.
    AudioSynth::Normalize(noise, 0.8f);
    return noise;
}

// A low moan falling in pitch through a rough throat.
SynthBuffer Groan(float fromHz, float toHz, float seconds, std::uint32_t seed) {
    SynthBuffer voice = AudioSynth::Sweep(Waveform::Saw, fromHz, toHz, seconds, 0.6f);
    AudioSynth::LowPass(voice, 700.0f);
    SynthBuffer breath = AudioSynth::Noise(seconds, 0.4f, seed);
    AudioSynth::LowPass(breath, 900.0f);
    AudioSynth::MixInto(voice, breath, 0.6f);
    // Only the last figure follows the clip's length: 0.56 for the 1.4 s groan, 0.14 for the 0.35
    // s grunt.
    AudioSynth::ApplyEnvelope(voice, {0.15f, 0.2f, 0.7f, seconds * 0.4f});
    AudioSynth::Normalize(voice, 0.7f);
    return voice;
}

// Puts the source on a child entity of its own, so one parent can carry several voices with
// separate clips and volumes. The blend of 1 makes the sound fully positional.
AudioSource& Voice(Entity& parent, const char* name, const AudioClipPtr& clip, float volume) {
    AudioSource& s = AddChild(parent, name, Vector3::zero()).Add<AudioSource>();
    s.SetClip(clip);
    s.SetVolume(volume);
    s.SetSpatialBlend(1.0f);
    s.SetMinDistance(2.0f);
    s.SetMaxDistance(40.0f);
    return s;
}

// Sits on the unscaled gun entity rather than on a scaled part, so z is in metres along the gun.
// The pistol's slide ends at 0.07 + 0.11 = 0.18, and its muzzle at 0.2 is just clear of it.
Entity& Muzzle(Entity& gun, float z) { return AddChild(gun, "Muzzle", {0.0f, 0.03f, z}); }

// Builds the gear of all kinds onto the same body and sorts it into one list per kind. Nothing is
// switched off here, so straight after the build the sets overlap on the mount and the head.
void BuildWeapons(EnemyAI& ai, const enemybody::Body& body) {
    Entity& mount = *body.weaponMount;
    Entity& head = *body.head;
    Entity& chest = Child(*body.model, enemybody::kChest);
    // Created when the first enemy is built and reused after that. The generators capture nothing,
    // so they can run long after this call has returned.
    static const AudioClipPtr pistolShot = Lazy("EnemyPistolShot", 0.3f, [] { return Shot(3200.0f, 0.2f, 51u); });
    static const AudioClipPtr rifleShot = Lazy("EnemyRifleShot", 0.24f, [] { return Shot(2400.0f, 0.16f, 52u); });

    Entity& pistol = AddChild(mount, "Pistol", Vector3::zero());
    Part(pistol, "Slide", PrimitiveType::Box, {0.0f, 0.04f, 0.07f}, {0.05f, 0.06f, 0.22f}, palette::kGunMetal);
    Part(pistol, "Grip", PrimitiveType::Box, {0.0f, -0.02f, 0.0f}, {0.045f, 0.11f, 0.06f}, palette::kGunMetal, {-12.0f, 0.0f, 0.0f});
    ai.muzzle = Muzzle(pistol, 0.2f);
    ai.Pistol = Voice(pistol, "Shot", pistolShot, 0.9f);
    Entity& cap = AddChild(head, "Cap", Vector3::zero());
    Part(cap, "Crown", PrimitiveType::Sphere, {0.0f, 0.23f, 0.0f}, {0.29f, 0.17f, 0.29f}, {0.28f, 0.32f, 0.17f, 1.0f});
    Part(cap, "Peak", PrimitiveType::Box, {0.0f, 0.22f, 0.15f}, {0.2f, 0.02f, 0.12f}, {0.25f, 0.28f, 0.15f, 1.0f});
    // The lists are needed because a kind's gear has no common parent: the gun hangs from the
    // hand, the cap from the head. Gear added to a kind must be put in its list too.
    ai.pistol_enemy_objects = {pistol, cap};

    Entity& rifle = AddChild(mount, "Rifle", Vector3::zero());
    Part(rifle, "Body", PrimitiveType::Box, {0.0f, 0.03f, 0.12f}, {0.06f, 0.09f, 0.5f}, palette::kGunMetal);
    Part(rifle, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.05f, 0.55f}, {0.03f, 0.2f, 0.03f}, palette::kGunMetal, {90.0f, 0.0f, 0.0f});
    Part(rifle, "Stock", PrimitiveType::Box, {0.0f, 0.0f, -0.25f}, {0.05f, 0.1f, 0.25f}, palette::kWood);
    Part(rifle, "Magazine", PrimitiveType::Box, {0.0f, -0.07f, 0.15f}, {0.04f, 0.14f, 0.06f}, palette::kGunMetal, {15.0f, 0.0f, 0.0f});
    ai.rifle_muzzle = Muzzle(rifle, 0.76f);
    ai.Rifle = Voice(rifle, "Shot", rifleShot, 0.9f);
    Entity& helmet = AddChild(head, "Helmet", Vector3::zero());
    Part(helmet, "Shell", PrimitiveType::Sphere, {0.0f, 0.22f, 0.0f}, {0.33f, 0.22f, 0.34f}, {0.2f, 0.24f, 0.2f, 1.0f});
    Entity& vest = AddChild(chest, "Vest", Vector3::zero());
    Part(vest, "Plate", PrimitiveType::Box, {0.0f, 0.28f, 0.0f}, {0.47f, 0.4f, 0.3f}, {0.18f, 0.2f, 0.18f, 1.0f});
    // Spans three parents: the weapon mount, the head and the chest.
    ai.rifle_enemy_objects = {rifle, helmet, vest};

    Entity& shovel = AddChild(mount, "Shovel", Vector3::zero());
    Part(shovel, "Shaft", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.3f}, {0.04f, 0.5f, 0.04f}, palette::kWood, {90.0f, 0.0f, 0.0f});
    Part(shovel, "Blade", PrimitiveType::Box, {0.0f, 0.0f, 0.9f}, {0.24f, 0.03f, 0.3f}, palette::kSteel);
    Part(shovel, "Handle", PrimitiveType::Box, {0.0f, 0.0f, -0.2f}, {0.14f, 0.03f, 0.03f}, palette::kWood);
    Entity& beanie = AddChild(head, "Beanie", Vector3::zero());
    Part(beanie, "Wool", PrimitiveType::Sphere, {0.0f, 0.24f, -0.01f}, {0.29f, 0.2f, 0.29f}, {0.6f, 0.15f, 0.1f, 1.0f});
    ai.melee_shovel_objects = {shovel, beanie};

    // Zombies: rags hanging off the shirt and a wound; the exploding one's pustules glow through bloom.
    Entity& rags = AddChild(chest, "Rags", Vector3::zero());
    Part(rags, "FlapFront", PrimitiveType::Box, {0.1f, 0.0f, 0.135f}, {0.16f, 0.22f, 0.02f}, kRag, {0.0f, 0.0f, 18.0f});
    Part(rags, "FlapBack", PrimitiveType::Box, {-0.12f, 0.05f, -0.135f}, {0.14f, 0.18f, 0.02f}, kRag, {0.0f, 0.0f, -25.0f});
    Part(rags, "Wound", PrimitiveType::Box, {-0.1f, 0.35f, 0.131f}, {0.12f, 0.08f, 0.01f}, kWound, {0.0f, 0.0f, 30.0f});
    ai.zombienormal_objects = {rags};
    Entity& glow = AddChild(chest, "Glow", Vector3::zero());
    for (int i = 0; i < 5; ++i) {
        // Steps the angle by 1.3 rad to scatter the pustules sideways while they climb 0.07 m
        // each. For i = 1, x is 0.16 * sin(1.3), about 0.15, and y is 0.17; for i = 3, x is about
        // -0.11 and y is 0.31. The diameters repeat as 0.07, 0.085 and 0.1.
        const float a = static_cast<float>(i) * 1.3f;
        Entity& p = AddPrimitive(glow, "Pustule", PrimitiveType::Sphere,
                                 {0.16f * std::sin(a), 0.1f + 0.07f * static_cast<float>(i), 0.28f},
                                 Vector3::one() * (0.07f + 0.015f * static_cast<float>(i % 3)), kPustule);
        p.Get<MeshRenderer>()->material().SetEmission(2.5f);
    }
    ai.zombieExplosion_objects = {glow};
}

void BuildSounds(EnemyAI& ai, Entity& content) {
    // Each length appears twice, once for Lazy and once for Groan, and the two must stay equal.
    // The seeds differ so that the breath noise is not the same in each groan.
    static const AudioClipPtr groans[] = {
        Lazy("ZombieGroan1", 1.4f, [] { return Groan(110.0f, 70.0f, 1.4f, 61u); }),
        Lazy("ZombieGroan2", 1.1f, [] { return Groan(140.0f, 85.0f, 1.1f, 62u); }),
        Lazy("ZombieGroan3", 1.8f, [] { return Groan(95.0f, 60.0f, 1.8f, 63u); }),
    };
    static const AudioClipPtr grunt = Lazy("ZombieGrunt", 0.35f, [] { return Groan(200.0f, 120.0f, 0.35f, 64u); });
    Entity& voice = AddChild(content, "Voice", {0.0f, 1.6f, 0.0f});
    // Runs over the three groans above; the bound and the array have to grow together.
    for (int i = 0; i < 3; ++i)
        ai.zombieIdles.emplace_back(Voice(voice, ("Idle" + std::to_string(i + 1)).c_str(), groans[i], 0.8f));
    ai.zombieHit = Voice(voice, "Hit", grunt, 0.9f);
}

// The trigger sensors, in metres from the feet; each reports the player's collider only.
void BuildSensors(EnemyAI& ai, Entity& content) {
    // Sight: 12 m around, head-high, so a player on a low roof is seen too.
    ai.DetectPlayer = AddSensor(content, "DetectPlayer", {0.0f, 1.5f, 0.0f}, {16.0f, 4.0f, 16.0f}, "Player", false);
    ai.detectClose = AddSensor(content, "detectClose", {0.0f, 1.0f, 1.1f}, {1.6f, 2.0f, 1.8f}, "Player", false);
    // Lies wholly inside detectClose, as zombie_detectAttack does inside zombie_detectClose, so a
    // player within reach of a blow is also within the matching close sensor. Keep that nesting
    // when resizing either one.
    ai.detectAttack = AddSensor(content, "detectAttack", {0.0f, 1.0f, 1.2f}, {1.3f, 1.8f, 1.5f}, "Player", false);
    ai.zombie_detectClose = AddSensor(content, "zombie_detectClose", {0.0f, 1.0f, 0.9f}, {1.4f, 2.0f, 1.4f}, "Player", false);
    ai.zombie_detectAttack =
        AddSensor(content, "zombie_detectAttack", {0.0f, 1.0f, 0.9f}, {1.2f, 1.6f, 1.3f}, "Player", false);
    // Covers all five sensors; a new one has to be added to this list to get the sensor layer.
    for (DetectObstruction* sensor : {ai.DetectPlayer.Get(), ai.detectClose.Get(), ai.detectAttack.Get(),
                                      ai.zombie_detectClose.Get(), ai.zombie_detectAttack.Get()})
        sensor->entity().SetLayer(kEnemySensorLayer);
    // The hit volumes are live only while a blow lands (EnemyAI.EnableObject opens and closes them).
    ai.detectAttack->entity().SetActive(false);
    ai.zombie_detectAttack->entity().SetActive(false);
}

// Rays: the ground below the feet (never the enemy's own bones or other enemies), and knee-high ahead
// (other enemies stop it, so the chasers queue instead of walking into each other).
void BuildRays(EnemyAI& ai, Entity& content) {
    const LayerMask bones = LayerMask::Of({kEnemyRagdollLayer});
    // Starts 0.5 m above the feet and is turned to point down, so a length of 1.2 m reaches 0.7 m
    // below them. The start lies inside the enemy's own capsule, which is why the mask leaves out
    // the enemy layer as well as the bones.
    Entity& ground = AddChild(content, "GroundRay", {0.0f, 0.5f, 0.0f});
    ground.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    RaycastDirection& groundRay = ground.Add<RaycastDirection>();
    groundRay.dist = 1.2f;
    groundRay.layer = ~(bones | LayerMask::Of({kEnemyLayer}));
    ai.GroundRay = groundRay;
    // Starts 0.4 m ahead, just outside the capsule's 0.35 m radius, because its mask keeps the
    // enemy layer and would otherwise include the enemy's own capsule. With 0.9 m of length it
    // reaches 1.3 m from the centre.
    Entity& forward = AddChild(content, "ForwardRay", {0.0f, 0.6f, kCapsuleRadius + 0.05f});
    RaycastDirection& forwardRay = forward.Add<RaycastDirection>();
    forwardRay.dist = 0.9f;
    forwardRay.layer = ~bones;
    ai.ForwardRay = forwardRay;
    ai.enemyWallLayer = ~bones;
}

// Sets the values for all kinds at once, since the base template does not know which kind it will
// become.
void SetTuning(EnemyAI& ai) {
    ai.StopLookDistance = 28.0f;
    ai.maxMoveDistance = 6.0f;
    ai.pistol_HP = 100;
    ai.rifle_HP = 120;
    ai.meleeShovelHP = 150;
    ai.ZombieNormalHP = 100;
    ai.FastZombieHP = 60;
    ai.ZombieExplosionHP = 50;
    ai.pistolAnim = kPistolAnimName;
    ai.rifleAnim = kRifleAnimName;
    ai.meleeAnimator = kMeleeAnimName;
    ai.ZombieNormalAnimator = kZombieAnimName;
    // The spine pivot rests at defaultrot; the same turn after the look rotation faces the chest, and
    // with it the raised weapon, at the player.
    ai.pistol_offsetrotation = {-207.0f, 3.7f, 16.0f};
    ai.rifle_offsetrotation = {-207.0f, 3.7f, 16.0f};
    ai.Pistol_Fire_Rate = 1.2f;
    ai.Rifle_Fire_Rate = 0.14f;
    ai.Pistol_WalkSpeed = 2.0f;
    ai.Rifle_WalkSpeed = 1.8f;
    ai.Shovel_Attack_Rate = 1.2f;
    ai.Shovel_Dodge_Rate = 3.0f;
    ai.Shovel_WalkSpeed = 3.2f;
    ai.Shovel_Dash_Speed = 6.0f;
    ai.Zombie_Attack_Rate = 1.5f;
    ai.Zombie_WalkSpeed = 1.5f;
    ai.FastZombieSpeed = 4;
    // The bullet, blast and money are given as template names, so nothing is spawned here.
    ai.bullet = kEnemyBulletTemplate;
    ai.ExplosionGFX = kExplosionTemplate;
    ai.MoneyPrefab = kMoneyTemplate;
    // These names must match the ones RegisterEnemyLooks registers. The fast zombies' looks are
    // not assigned here.
    for (const char* look : kZombieLooks) ai.zombieMeshes.emplace_back(look);
    ai.zombieExplosionMesh = kExplodingZombieLook;
}

// Adds the components first and connects them afterwards, since the AI, the health and the switch
// refer to one another's parts.
void BuildEnemy(Entity& root) {
    SphereCollider& check = root.Add<SphereCollider>();
    check.isTrigger = true;
    check.radius = kCheckRadius;
    // Centred 1 m up with a radius of 1 m, so the sphere spans from the feet to 2 m.
    check.center = {0.0f, 1.0f, 0.0f};
    root.SetTag("enemyCheck");
    root.SetLayer(kEnemySensorLayer);  // found by the director's queries; it need feel nothing
    CheckEnable& checkEnable = root.Add<CheckEnable>();
    checkEnable.cc = check;

    // Kept apart from the root so that the content can be turned off while the root's switch and
    // its trigger stay active.
    Entity& content = AddChild(root, kEnemyContentName, Vector3::zero());
    checkEnable.prefab = content;
    content.SetTag("enemy");
    content.SetLayer(kEnemyLayer);
    // Kinematic outside action windows; in them the lunges slide to a stop and never tip it over.
    Rigidbody& rb = content.Add<Rigidbody>();
    rb.mass = 70.0f;
    rb.drag = 1.5f;
    rb.isKinematic = true;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    CapsuleCollider& capsule = content.Add<CapsuleCollider>();
    capsule.radius = kCapsuleRadius;
    capsule.height = kCapsuleHeight;
    capsule.center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};

    EnemyAI& ai = content.Add<EnemyAI>();
    EnemyHealth& health = content.Add<EnemyHealth>();
    // Needs the content entity and supplies the spine, mount, head and bones used below, so it
    // comes before the wiring and BuildWeapons.
    const enemybody::Body body = enemybody::Build(content);
    // Sits on the model because the bone paths that the clips animate start below it.
    Animator& anim = body.model->Add<Animator>();
    body.model->Add<BodyMesh>();
    ai.anim = anim;
    ai.rb = rb;
    ai.spine = *body.spine;
    ai.meshrend = body.model->Get<BodyMesh>();
    BuildWeapons(ai, body);
    BuildSounds(ai, content);
    BuildSensors(ai, content);
    BuildRays(ai, content);
    SetTuning(ai);

    // Health shares the capsule, rigidbody and animator with the behaviour rather than having its
    // own, so a change made through one is seen by the other.
    health.cc = capsule;
    health.rb = rb;
    health.anim = anim;
    // Held as a plain Component, so health can switch the behaviour off without relying on its
    // type.
    health.toDisable = Ref<Component>(&ai);
    // Despite the field's name, these are the ragdoll bones' rigidbodies.
    health.colliders = body.bones;
}

}  // namespace

// Passes BuildEnemy as a function, so no enemy is built at this point. The looks go to the current
// engine's registry while the template goes to the engine given, so the two should be the same
// engine.
void RegisterEnemyTemplate(Engine& engine) {
    RegisterEnemyAnimators();
    RegisterEnemyLooks();
    engine.templates().Register(kEnemyTemplateName, BuildEnemy);
}

}  // namespace vl::content
