/*
 * Builds the bodies, colliders, looks and behaviour components of everything the weapons launch,
 * and registers each builder under a template name. A builder adds a Rigidbody through Body, a
 * collider, and primitives through Part, then hands the body to the Grenade, ThrowingAxe or Bullet
 * component that runs the projectile. That hand-over is needed in each new builder, since the
 * component's references are filled in here. Forward is +z throughout, so long shapes are laid
 * along z to match the heading they are launched with.
 */
#include "content/ProjectileTemplates.h"

#include <cmath>

#include "content/GunTemplates.h"
#include "content/Palette.h"
#include "content/ProjectileEffects.h"
#include "content/SceneBuilding.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "player/combat/Bullet.h"
#include "player/combat/Grenade.h"
#include "player/combat/ThrowingAxe.h"

namespace vl::content {

namespace {

const Color kOlive{0.27f, 0.33f, 0.18f, 1.0f};
const Color kBottleGlass{0.2f, 0.5f, 0.25f, 1.0f};
const Color kRag{1.0f, 0.55f, 0.15f, 1.0f};
const Color kTape{0.12f, 0.12f, 0.13f, 1.0f};
const Color kWarhead{0.7f, 0.15f, 0.1f, 1.0f};
// The enemies' bullets are the one hot red in the world: danger, not something to use.
const Color kTracer{1.0f, 0.3f, 0.15f, 1.0f};

constexpr float kTracerGlow = 4.0f;        // blooms, so a bullet reads at 30 m
constexpr int kNails = 16;                 // in one nail bomb's burst
constexpr float kNailSpeed = 22.0f;        // m/s outwards
constexpr float kNailSpread = 0.25f;       // metres from the centre where the nails start
constexpr float kNeedleLifetime = 10.5f;   // seconds: after every nail has removed itself

Entity& Part(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
             const Color& color, const Vector3& euler = Vector3::zero()) {
    return AddPrimitive(parent, name, mesh, at, size, color, true, euler);
}

// The part must already have a MeshRenderer, as those made by Part do; the pointer is not checked.
void Glow(Entity& part, float emission) {
    MeshRenderer& r = *part.Get<MeshRenderer>();
    r.material().SetEmission(emission);
}

// How a looping emitter looks: flames, exhaust.
struct StreamLook {
    float rate = 10.0f;      // particles per second
    float lifetime = 1.0f;   // seconds
    float speed = 1.0f;      // m/s along the emitter's forward
    float size = 0.1f;       // metres at birth
    float growth = 1.0f;     // size at death relative to birth
    float cone = 20.0f;      // degrees from forward
    Color from = Color::white();
    Color to{1.0f, 1.0f, 1.0f, 0.0f};
};

// Adds an endless emitter to `e`. The pool should hold at least rate times lifetime particles, the
// number alive at once in steady flow.
void Stream(Entity& e, int pool, const StreamLook& look) {
    ParticleSystem& p = e.Add<ParticleSystem>(pool);
    p.loop = true;
    p.duration = 1.0f;
    p.emissionRate = look.rate;
    p.startLifetime = look.lifetime;
    p.startSpeed = look.speed;
    p.startSize = look.size;
    p.endSizeFactor = look.growth;
    p.coneAngle = look.cone;
    p.startColor = look.from;
    p.endColor = look.to;
}

// The shared start of each projectile. Interpolation smooths the drawn motion between physics
// steps, which shows on fast, small things. The caller gets the body back to tune it and to pass
// it on to its component.
Rigidbody& Body(Entity& root, float mass) {
    Rigidbody& rb = root.Add<Rigidbody>();
    rb.mass = mass;
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    return rb;
}

void BuildGrenade(Entity& root) {
    Rigidbody& rb = Body(root, 0.4f);
    rb.angularDrag = 0.5f;
    SphereCollider& shape = root.Add<SphereCollider>();
    shape.radius = 0.06f;
    shape.material.bounciness = 0.3f;
    Part(root, "Shell", PrimitiveType::Sphere, {}, {0.12f, 0.13f, 0.12f}, kOlive);
    Part(root, "Fuse", PrimitiveType::Cylinder, {0.0f, 0.07f, 0.0f}, {0.04f, 0.02f, 0.04f}, palette::kGunMetal);
    Part(root, "Lever", PrimitiveType::Box, {0.02f, 0.04f, 0.0f}, {0.012f, 0.08f, 0.025f}, palette::kSteel, {0.0f, 0.0f, -20.0f});
    root.Add<Grenade>().rb = rb;
}

// A ring of flames over a scorched patch, as wide as the fire reaches.
void BuildFire(Entity& fire) {
    Part(fire, "Scorch", PrimitiveType::Cylinder, {0.0f, 0.01f, 0.0f}, {9.0f, 0.005f, 9.0f},
         {0.09f, 0.07f, 0.06f, 1.0f});
    const Vector3 up{-90.0f, 0.0f, 0.0f};  // emitters point along their forward: turned to the sky
    // Each call makes one upward emitter. The values follow the field order of StreamLook, so
    // reordering that struct changes the flames. At 70 particles a second living 0.6 s, about 42
    // are alive at once, within the pool of 64.
    auto flames = [&](const char* name, const Vector3& at, float size) {
        Entity& e = AddChild(fire, name, at);
        e.transform().SetLocalEulerAngles(up);
        Stream(e, 64, {70.0f, 0.6f, 2.2f, size, 0.2f, 30.0f, Color(1.0f, 0.8f, 0.25f, 0.95f),
                       Color(0.9f, 0.2f, 0.05f, 0.0f)});
    };
    // One larger flame stands in the middle, with the smaller ones around it.
    flames("Flames", {}, 0.55f);
    for (int i = 0; i < 8; ++i) {
        // The step is an eighth of a turn, 45 degrees, and the radius alternates between 2.0 and
        // 3.6 m to fill the area instead of drawing one circle. For i = 1 the angle is 45 degrees
        // and the ring 3.6, which puts the flame near (2.55, 0, 2.55).
        const float a = static_cast<float>(i) * 0.785398f;
        const float ring = i % 2 == 0 ? 2.0f : 3.6f;
        flames("Flames", {std::cos(a) * ring, 0.0f, std::sin(a) * ring}, 0.4f);
    }
    Entity& glow = AddChild(fire, "Glow", {0.0f, 1.0f, 0.0f});
    Light& light = glow.Add<Light>(LightType::Point, Color(1.0f, 0.55f, 0.2f, 1.0f), 2.5f);
    light.range = 9.0f;
}

void BuildMolotov(Entity& root) {
    Rigidbody& rb = Body(root, 0.6f);
    rb.angularDrag = 1.0f;
    CapsuleCollider& shape = root.Add<CapsuleCollider>();
    shape.radius = 0.05f;
    shape.height = 0.28f;
    shape.material.dynamicFriction = 0.9f;
    Grenade& g = root.Add<Grenade>();
    g.rb = rb;
    // The bottle's parts sit under one child so that the whole bottle can be switched by a single
    // reference, apart from the fire.
    Entity& bottle = AddChild(root, "GFX", {});
    Part(bottle, "Glass", PrimitiveType::Cylinder, {0.0f, -0.03f, 0.0f}, {0.09f, 0.08f, 0.09f}, kBottleGlass);
    Part(bottle, "Neck", PrimitiveType::Cylinder, {0.0f, 0.08f, 0.0f}, {0.035f, 0.04f, 0.035f}, kBottleGlass);
    Glow(Part(bottle, "Rag", PrimitiveType::Box, {0.0f, 0.13f, 0.0f}, {0.03f, 0.05f, 0.03f}, kRag), 1.5f);
    Entity& fire = AddChild(root, "Fire", {});
    BuildFire(fire);
    // The fire is built in full with the bottle but starts inactive, so an unbroken molotov shows
    // no flames or glow. Grenade receives both children below, as GFX and Fire.
    fire.SetActive(false);
    g.GFX = bottle;
    g.Fire = fire;
}

void BuildRocket(Entity& root) {
    Rigidbody& rb = Body(root, 2.0f);
    rb.useGravity = false;  // it flies under its own thrust
    CapsuleCollider& shape = root.Add<CapsuleCollider>();
    shape.radius = 0.06f;
    shape.height = 0.7f;
    // Axis 2 is z: the capsule lies along the flight direction, like the tube, which is turned 90
    // degrees about x for the same reason.
    shape.direction = 2;
    Part(root, "Tube", PrimitiveType::Cylinder, {}, {0.1f, 0.28f, 0.1f}, kOlive, {90.0f, 0.0f, 0.0f});
    Part(root, "Warhead", PrimitiveType::Sphere, {0.0f, 0.0f, 0.3f}, {0.1f, 0.1f, 0.16f}, kWarhead);
    for (int i = 0; i < 4; ++i)
        Part(root, "Fin", PrimitiveType::Box, {0.0f, 0.0f, -0.26f}, {0.22f, 0.01f, 0.1f}, palette::kGunMetal,
             {0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)});
    Entity& exhaust = AddChild(root, "Exhaust", {0.0f, 0.0f, -0.35f});
    // Emitters point along their forward, so half a turn about y sends the exhaust out behind the
    // rocket.
    exhaust.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // About 80 x 0.8 = 64 particles are alive at once, within the pool of 96. Each swells from
    // 0.18 to 0.54 m as it fades to grey.
    Stream(exhaust, 96, {80.0f, 0.8f, 2.0f, 0.18f, 3.0f, 10.0f, Color(1.0f, 0.75f, 0.35f, 0.9f),
                         Color(0.5f, 0.5f, 0.5f, 0.0f)});
    exhaust.Add<Light>(LightType::Point, Color(1.0f, 0.6f, 0.25f, 1.0f), 1.5f).range = 5.0f;
    root.Add<Grenade>().rb = rb;
}

void BuildNailBomb(Entity& root) {
    Rigidbody& rb = Body(root, 0.5f);
    rb.angularDrag = 0.5f;
    BoxCollider& shape = root.Add<BoxCollider>();
    shape.size = {0.1f, 0.1f, 0.22f};
    shape.material.bounciness = 0.2f;
    Part(root, "Pipe", PrimitiveType::Cylinder, {}, {0.09f, 0.11f, 0.09f}, palette::kGunMetal, {90.0f, 0.0f, 0.0f});
    Part(root, "Tape", PrimitiveType::Cylinder, {}, {0.1f, 0.03f, 0.1f}, kTape, {90.0f, 0.0f, 0.0f});
    // The nails are spaced along the pipe from z = -0.08 to 0.08, each turned 30 degrees further
    // than the last. At 0.14 m long they pass through the 0.09 m pipe and stick out on both sides.
    for (int i = 0; i < 6; ++i)
        Part(root, "Nail", PrimitiveType::Box, {0.0f, 0.0f, -0.08f + 0.032f * static_cast<float>(i)},
             {0.006f, 0.14f, 0.006f}, palette::kSteel, {0.0f, 0.0f, 30.0f * static_cast<float>(i)});
    root.Add<Grenade>().rb = rb;
}

// One nail: a small axe of its own, so it sticks in walls and hurts the enemy it meets once.
void AddNail(Entity& root, const Vector3& direction) {
    // `direction` must have length 1, because it scales both the start offset and the speed.
    // Starting 0.25 m out keeps the nails from being created on top of one another.
    Entity& nail = AddChild(root, "Nail", direction * kNailSpread);
    nail.transform().SetRotation(Quaternion::LookRotation(direction));
    Rigidbody& rb = Body(nail, 0.05f);
    rb.SetVelocity(direction * kNailSpeed);
    BoxCollider& shape = nail.Add<BoxCollider>();
    shape.size = {0.02f, 0.02f, 0.12f};
    Part(nail, "Shank", PrimitiveType::Box, {}, {0.012f, 0.012f, 0.12f}, palette::kSteel);
    ThrowingAxe& axe = nail.Add<ThrowingAxe>();
    axe.rb = rb;
    axe.cc = shape;
}

void BuildNeedle(Entity& root) {
    for (int i = 0; i < kNails; ++i) {
        // Sixteen nails step round by 22.5 degrees. Even ones rise at about 8.5 degrees (0.15 up
        // for 1 along) and odd ones at about 24 (0.45 for 1). Normalizing keeps both rings at the
        // same 22 m/s; without it the steeper ring would fly faster.
        const float a = static_cast<float>(i) * (6.2831853f / static_cast<float>(kNails));
        const float lift = i % 2 == 0 ? 0.15f : 0.45f;  // two rings, both rising a little
        AddNail(root, Vector3(std::cos(a), lift, std::sin(a)).normalized());
    }
    // The root only holds the nails and gets no component that would remove it, so its removal is
    // scheduled here.
    root.scene().Destroy(root, kNeedleLifetime);
}

void BuildThrowingAxe(Entity& root) {
    Rigidbody& rb = Body(root, 1.2f);
    BoxCollider& shape = root.Add<BoxCollider>();
    shape.size = {0.05f, 0.45f, 0.2f};
    // The head reaches forward of the handle, so the box is shifted with it: it spans z from -0.06
    // to 0.14, covering the handle and nearly all of the edge.
    shape.center = {0.0f, 0.0f, 0.04f};
    Part(root, "Handle", PrimitiveType::Box, {0.0f, -0.03f, 0.0f}, {0.035f, 0.42f, 0.035f}, palette::kWood);
    Part(root, "Head", PrimitiveType::Box, {0.0f, 0.15f, 0.06f}, {0.02f, 0.11f, 0.14f}, palette::kSteel);
    Part(root, "Edge", PrimitiveType::Box, {0.0f, 0.15f, 0.135f}, {0.012f, 0.14f, 0.02f},
         {0.8f, 0.82f, 0.85f, 1.0f});
    ThrowingAxe& axe = root.Add<ThrowingAxe>();
    axe.rb = rb;
    axe.cc = shape;
}

// A short glowing streak with a fading trail: small, but bright enough to see coming from 30 m.
void BuildEnemyBullet(Entity& root) {
    Rigidbody& rb = Body(root, 0.05f);
    // Without gravity the bullet keeps the straight line it was launched on.
    rb.useGravity = false;
    BoxCollider& shape = root.Add<BoxCollider>();
    shape.size = {0.05f, 0.05f, 0.5f};  // longer than a step's travel, so thin walls stop it
    Entity& streak = AddPrimitive(root, "Streak", PrimitiveType::Capsule, {}, {0.1f, 0.4f, 0.1f}, kTracer, false,
                                  {90.0f, 0.0f, 0.0f});
    MeshRenderer& look = *streak.Get<MeshRenderer>();
    look.material().SetShader(std::string(Shaders::Unlit));
    look.material().SetEmission(kTracerGlow);
    // A faint glow round the streak: seen end-on, as the player sees one coming, it is still a bright dot.
    Entity& halo = AddPrimitive(root, "Halo", PrimitiveType::Sphere, {}, {0.3f, 0.3f, 0.6f},
                                Color(kTracer.r, kTracer.g, kTracer.b, 0.35f), false);
    // The halo glows at half the streak's strength and is mostly transparent, so the streak still
    // stands out inside it.
    MeshRenderer& glow = *halo.Get<MeshRenderer>();
    glow.material().SetShader(std::string(Shaders::Unlit));
    glow.material().SetEmission(kTracerGlow * 0.5f);
    TrailRenderer& trail = root.Add<TrailRenderer>();
    // At 20 m/s, 0.15 s of trail is about 3 m long, with points at least 0.2 m apart.
    trail.time = 0.15f;
    trail.startWidth = 0.1f;
    trail.color = kTracer;
    trail.minVertexDistance = 0.2f;
    Bullet& b = root.Add<Bullet>();
    b.rb = rb;
    // This is a template name, not an entity; the template itself is registered by
    // RegisterProjectileEffects.
    b.Impact = kBulletImpactTemplate;
}

}  // namespace

// The base names are plain strings that the template files refer to, so renaming one here means
// changing those files too. The effects are registered along with them because the bullet's impact
// and the explosion base live there.
void RegisterProjectileTemplates(Engine& engine) {
    TemplateRegistry& templates = engine.templates();
    templates.Register("GrenadeBase", BuildGrenade);
    templates.Register("MolotovBase", BuildMolotov);
    templates.Register("RocketBase", BuildRocket);
    templates.Register("NailBombBase", BuildNailBomb);
    templates.Register(kNeedleTemplate, BuildNeedle);
    templates.Register("ThrowingAxeBase", BuildThrowingAxe);
    templates.Register("EnemyBulletBase", BuildEnemyBullet);
    RegisterProjectileEffects(engine);
}

}  // namespace vl::content
