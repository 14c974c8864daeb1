/*
 * Builds two templates in code: a helicopter with a gunner at its open door, and a supply crate
 * under a parachute. The helicopter's root carries the rigidbody, the AttackHelicopter, the engine
 * sound and the animator, while a child model turned half round holds what is seen and hit.
 * BuildHelicopter adds the AttackHelicopter early, because the builders of gunner, effects and
 * sounds fill in its references. The rotors are turned by an animation that finds them by path, so
 * their names and places in the tree matter. Registration sets up that animation and the sounds
 * before the templates that look them up.
 */
#include "content/HelicopterTemplate.h"

#include <memory>
#include <string>

#include "content/HelicopterSounds.h"
#include "content/Palette.h"
#include "content/PhysicsLayers.h"
#include "content/SceneBuilding.h"
#include "content/Sounds.h"
#include "enemies/AirDrop.h"
#include "enemies/AttackHelicopter.h"
#include "enemies/EnemyHealth.h"
#include "enemies/HelicopterHull.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/anim/IKControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/movement/DetectObstruction.h"

namespace vl::content {

namespace {

const Color kOlive{0.3f, 0.34f, 0.2f, 1.0f};
const Color kOliveDark{0.22f, 0.25f, 0.15f, 1.0f};
const Color kGlass{0.25f, 0.4f, 0.5f, 1.0f};
const Color kRotorGrey{0.16f, 0.16f, 0.17f, 1.0f};
const Color kCabinDark{0.07f, 0.07f, 0.08f, 1.0f};
const Color kUniform{0.35f, 0.3f, 0.2f, 1.0f};
const Color kSkin{0.8f, 0.62f, 0.5f, 1.0f};
const Color kCanopy{0.95f, 0.5f, 0.15f, 1.0f};
const Color kCord{0.85f, 0.85f, 0.8f, 1.0f};
const Color kBeacon{1.0f, 0.2f, 0.1f, 1.0f};

constexpr float kHelicopterMass = 800.0f;  // kg
constexpr float kHelicopterDrag = 2.0f;    // 1/s: sets the cruise speed its force factors reach
// One turn in 0.3 s is 1200 degrees a second. RotorController uses it as the clip's length and
// places its keys by it.
constexpr float kRotorTurn = 0.3f;         // s per turn of the rotors at full speed
constexpr float kGunnerHealth = 100.0f;
constexpr float kCrateMass = 40.0f;        // kg
constexpr float kCrateSize = 1.2f;         // m, a cube
constexpr float kEngineHearing = 150.0f;   // m at which the rotors fade out

// The cabin is open on the right between these z (m): the gunner sits in the opening.
constexpr float kDoorBack = -0.5f, kDoorFront = 1.1f;
// Half sizes around the model's origin: the cabin is 2.4 m wide, 2.2 m high and 5 m long.
constexpr float kCabinHalfWidth = 1.2f, kCabinHalfHeight = 1.1f, kCabinHalfLength = 2.5f;
constexpr float kDoorInner = 0.5f;  // m, x of the cabin's inner wall behind the door

// Every helicopter shares this one clip, and its stated length is the one DoorGunShot synthesizes.
AudioClipPtr DoorGunClip() {
    static const AudioClipPtr clip =
        AudioSynth::LazyClip("HelicopterDoorGun", kDoorGunSeconds, AudioSynth::kDefaultRate, DoorGunShot);
    return clip;
}

// A piece of the hull: drawn, solid and tagged "Wall", so shots stop at it and damage the helicopter.
Entity& HullPiece(Entity& root, const char* name, const Vector3& centre, const Vector3& size, const Color& color) {
    Entity& e = AddPrimitive(root, name, PrimitiveType::Box, centre, size, color);
    e.SetTag("Wall");
    // The hull is tagged "Wall" like a building, and this layer is what tells the two apart:
    // enemyWallLayer leaves it out.
    e.SetLayer(kHelicopterLayer);
    e.Add<BoxCollider>();
    return e;
}

// Trim that is only drawn: unlike HullPiece it sets no tag or layer and adds no collider, so it
// does not count as hull.
void Part(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
          const Color& color, const Vector3& euler = Vector3::zero()) {
    AddPrimitive(parent, name, mesh, at, size, color, true, euler);
}

// A box collider cannot have a hole, so the cabin is put together around the door. One full-length
// box spans x -1.2 to 0.5; the remaining strip, x 0.5 to 1.2, is filled in front of the door (z
// 1.1 to 2.5) and behind it (z -2.5 to -0.5). The sizes derive from the constants, so moving a
// door edge keeps the pieces flush.
void BuildHull(Entity& root) {
    const float w = kCabinHalfWidth, h = kCabinHalfHeight, l = kCabinHalfLength;
    const float innerWidth = kDoorInner + w;
    HullPiece(root, "Cabin", {(kDoorInner - w) * 0.5f, 0.0f, 0.0f}, {innerWidth, 2.0f * h, 2.0f * l}, kOlive);
    const float sideWidth = w - kDoorInner, sideX = (w + kDoorInner) * 0.5f;
    HullPiece(root, "CabinFront", {sideX, 0.0f, (kDoorFront + l) * 0.5f}, {sideWidth, 2.0f * h, l - kDoorFront}, kOlive);
    // kDoorBack is negative, so adding it shortens the piece: 2.5 - 0.5 = 2 m.
    HullPiece(root, "CabinRear", {sideX, 0.0f, (kDoorBack - l) * 0.5f}, {sideWidth, 2.0f * h, l + kDoorBack}, kOlive);
    const float doorLength = kDoorFront - kDoorBack, doorZ = (kDoorFront + kDoorBack) * 0.5f;
    // The floor's top lies at y -0.7 and the roof's underside at 0.9, which leaves an opening 1.6
    // m high. The gunner's seat is set at the floor's height.
    HullPiece(root, "CabinFloor", {sideX, -h + 0.2f, doorZ}, {sideWidth, 0.4f, doorLength}, kOliveDark);
    HullPiece(root, "CabinRoof", {sideX, h - 0.1f, doorZ}, {sideWidth, 0.2f, doorLength}, kOliveDark);
    // A thin dark sheet whose outer face stands 2 cm off the inner wall, so the two surfaces do
    // not flicker through each other.
    Part(root, "DoorShadow", PrimitiveType::Box, {kDoorInner + 0.01f, 0.0f, doorZ}, {0.02f, 1.8f, doorLength}, kCabinDark);
    Part(root, "Nose", PrimitiveType::Sphere, {0.0f, -0.15f, l}, {2.3f, 1.9f, 2.2f}, kOlive);
    Entity& glass = AddPrimitive(root, "Windshield", PrimitiveType::Sphere, {0.0f, 0.3f, l + 0.25f}, {1.9f, 1.2f, 1.7f}, kGlass);
    glass.Get<MeshRenderer>()->material().SetEmission(0.15f);
    Part(root, "Engine", PrimitiveType::Box, {0.0f, h + 0.3f, -0.6f}, {1.4f, 0.6f, 2.4f}, kOliveDark);
    Part(root, "Exhaust", PrimitiveType::Cylinder, {0.0f, h + 0.35f, -2.0f}, {0.4f, 0.3f, 0.4f}, kRotorGrey, {90.0f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        Part(root, side < 0.0f ? "SkidL" : "SkidR", PrimitiveType::Cylinder, {side * 1.1f, -h - 0.45f, 0.2f},
             {0.12f, 2.3f, 0.12f}, kRotorGrey, {90.0f, 0.0f, 0.0f});
        // The tilt takes the sign of the side, so the struts of the two skids mirror each other.
        for (float z : {-1.2f, 1.4f})
            Part(root, "Strut", PrimitiveType::Box, {side * 1.0f, -h - 0.2f, z}, {0.08f, 0.5f, 0.08f}, kRotorGrey,
                 {0.0f, 0.0f, side * 20.0f});
    }
}

void BuildTail(Entity& root) {
    // Runs from z -7.95 to -2.45 and so reaches 5 cm into the cabin's rear, leaving no gap. Of the
    // tail only this boom is a hull piece.
    HullPiece(root, "TailBoom", {0.0f, 0.45f, -5.2f}, {0.5f, 0.55f, 5.5f}, kOlive);
    Part(root, "Fin", PrimitiveType::Box, {0.0f, 1.25f, -7.8f}, {0.14f, 1.5f, 0.9f}, kOliveDark, {-20.0f, 0.0f, 0.0f});
    Part(root, "Stabilizer", PrimitiveType::Box, {0.0f, 0.5f, -7.2f}, {2.0f, 0.08f, 0.5f}, kOliveDark);
    Entity& tip = AddPrimitive(root, "TailLight", PrimitiveType::Sphere, {0.0f, 2.0f, -8.1f}, Vector3::one() * 0.15f, kBeacon);
    tip.Get<MeshRenderer>()->material().SetEmission(2.0f);
    // An unscaled pivot that RotorController finds by this name and turns about x. The blades lie
    // in the y-z plane around it, so they spin in place, and their sizes stay in metres.
    Entity& rotor = AddChild(root, "TailRotor", {0.2f, 1.4f, -7.95f});
    Part(rotor, "Hub", PrimitiveType::Sphere, {}, Vector3::one() * 0.18f, kRotorGrey);
    Part(rotor, "BladeA", PrimitiveType::Box, {}, {0.04f, 1.7f, 0.16f}, kRotorGrey);
    Part(rotor, "BladeB", PrimitiveType::Box, {}, {0.04f, 0.16f, 1.7f}, kRotorGrey);
}

void BuildRotor(Entity& root) {
    Part(root, "Mast", PrimitiveType::Cylinder, {0.0f, kCabinHalfHeight + 0.75f, -0.2f}, {0.18f, 0.2f, 0.18f}, kRotorGrey);
    // The mast is centred at y 1.85 with a half height of 0.2, so its top, 2.05, is where this
    // pivot sits. The animation finds the pivot by name and turns it about y.
    Entity& rotor = AddChild(root, "Rotor", {0.0f, kCabinHalfHeight + 0.95f, -0.2f});
    Part(rotor, "Hub", PrimitiveType::Sphere, {}, {0.45f, 0.2f, 0.45f}, kRotorGrey);
    Part(rotor, "BladeA", PrimitiveType::Box, {}, {10.5f, 0.05f, 0.32f}, kRotorGrey);
    Part(rotor, "BladeB", PrimitiveType::Box, {}, {0.32f, 0.05f, 10.5f}, kRotorGrey);
}

// A gunner's arm hanging from the shoulder; its solver points it at the gun's grip.
Ref<IKControl> Arm(Entity& torso, const char* name, float x, Entity& grip) {
    // The entity is the shoulder joint, with sleeve and hand hanging along its -y. Turning the
    // joint therefore swings the whole arm, and aimAxis has to be down for the hand to point at
    // the target.
    Entity& shoulder = AddChild(torso, name, {x, 0.27f, 0.0f});
    Part(shoulder, "Sleeve", PrimitiveType::Box, {0.0f, -0.26f, 0.0f}, {0.12f, 0.52f, 0.12f}, kUniform);
    Part(shoulder, "Hand", PrimitiveType::Sphere, {0.0f, -0.55f, 0.0f}, Vector3::one() * 0.1f, kSkin);
    IKControl& ik = shoulder.Add<IKControl>();
    ik.target = grip;
    ik.aimAxis = Vector3::down();
    return ik;
}

// The gun on its pivot at the door, and the gunner sitting on the door sill facing out (+x) with his
// legs hanging outside. His health lies two levels below the root: a dead body is removed with its
// parent, the seat, never with the helicopter.
void BuildGunner(Entity& root, AttackHelicopter& heli) {
    const float doorZ = (kDoorFront + kDoorBack) * 0.5f;
    Entity& pivot = AddChild(root, "GunPivot", {1.3f, 0.05f, doorZ + 0.2f});
    // The yaw of 90 degrees turns the gun's +z, along which the barrel lies, out of the door; the
    // other 20 degrees are its pitch at rest.
    pivot.transform().SetLocalRotation(Quaternion::Euler(20.0f, 90.0f, 0.0f));
    Part(pivot, "Receiver", PrimitiveType::Box, {0.0f, 0.0f, 0.1f}, {0.14f, 0.16f, 0.6f}, palette::kGunMetal);
    Part(pivot, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.02f, 0.7f}, {0.05f, 0.35f, 0.05f}, palette::kGunMetal,
         {90.0f, 0.0f, 0.0f});
    Part(pivot, "Belt", PrimitiveType::Box, {-0.1f, -0.08f, 0.05f}, {0.06f, 0.12f, 0.2f}, palette::kSteel);
    // A child of the pivot, so it moves with the gun and the arms that aim at it follow.
    Entity& grip = AddChild(pivot, "Grip", {0.0f, -0.05f, -0.25f});
    // The barrel ends at 0.7 + 0.35 = 1.05, so flash and sound start 0.1 m in front of it.
    Entity& muzzle = AddChild(pivot, "Muzzle", {0.0f, 0.02f, 1.15f});
    ParticleSystem& flash = muzzle.Add<ParticleSystem>(16);
    flash.playOnAwake = false;
    flash.duration = 0.05f;
    flash.emissionRate = 0.0f;
    flash.burstCount = 10;
    flash.startLifetime = 0.07f;
    flash.startSpeed = 5.0f;
    flash.startSize = 0.3f;
    flash.endSizeFactor = 0.4f;
    flash.coneAngle = 20.0f;
    flash.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
    flash.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
    AudioSource& gun = muzzle.Add<AudioSource>();
    gun.SetClip(DoorGunClip());
    gun.SetVolume(0.9f);
    gun.SetSpatialBlend(1.0f);
    gun.SetMinDistance(5.0f);
    gun.SetMaxDistance(90.0f);
    heli.pivotGun = pivot;
    heli.muzzle = muzzle;
    heli.shoot = gun;
    heli.muzzleflash = flash;

    // At y -1.1 + 0.4 = -0.7 the seat rests on the cabin floor. Its yaw of 90 degrees makes the
    // body's +z point out of the door, so the parts below are placed as for a man facing +z.
    Entity& seat = AddChild(root, "Gunner", {0.8f, -kCabinHalfHeight + 0.4f, doorZ});
    seat.transform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Entity& body = AddChild(seat, "GunnerBody", {});
    EnemyHealth& health = body.Add<EnemyHealth>();
    health.Health = kGunnerHealth;
    Entity& torso = AddPrimitive(body, "Torso", PrimitiveType::Box, {0.0f, 0.35f, 0.0f}, {0.45f, 0.6f, 0.3f}, kUniform);
    // Torso and head get a collider each, with different tags that let a hit on the head be told
    // from one on the body. The legs and arms get none here.
    torso.SetTag("enemyragdoll");
    torso.SetLayer(kHelicopterLayer);
    torso.Add<BoxCollider>();
    Entity& head = AddPrimitive(body, "Head", PrimitiveType::Sphere, {0.0f, 0.85f, 0.0f}, Vector3::one() * 0.27f, kSkin);
    head.SetTag("enemyragdollhead");
    head.SetLayer(kHelicopterLayer);
    head.Add<SphereCollider>();
    // The head is a sphere scaled to 0.27, and its children inherit that scale: a helmet width of
    // 1.15 comes out at about 0.31 m.
    Part(head, "Helmet", PrimitiveType::Sphere, {0.0f, 0.25f, -0.03f}, {1.15f, 0.8f, 1.2f}, kOliveDark);
    Part(head, "Visor", PrimitiveType::Box, {0.0f, 0.05f, 0.42f}, {0.8f, 0.22f, 0.2f}, kCabinDark);
    for (float side : {-1.0f, 1.0f}) {
        // The thighs reach 0.5 m forward from the seat at x 0.8, to x 1.3. That is past the hull's
        // side at 1.2, so the shins hang clear of it.
        Part(body, "Thigh", PrimitiveType::Box, {side * 0.12f, 0.02f, 0.25f}, {0.16f, 0.15f, 0.5f}, kUniform);
        Part(body, "Shin", PrimitiveType::Box, {side * 0.12f, -0.3f, 0.5f}, {0.14f, 0.55f, 0.14f}, kUniform);
        Part(body, "Boot", PrimitiveType::Box, {side * 0.12f, -0.6f, 0.56f}, {0.15f, 0.1f, 0.26f}, kCabinDark);
    }
    // Parented to the torso's scaled box, the arms would stretch with it: they hang from the body.
    Entity& shoulders = AddChild(body, "Shoulders", {0.0f, 0.35f, 0.0f});
    // Both arms aim at the same grip, and their solvers are handed over so that AttackHelicopter
    // can control them.
    heli.IKs = {Arm(shoulders, "ArmR", 0.28f, grip), Arm(shoulders, "ArmL", -0.28f, grip)};
    heli.gunnerHP = health;
}

// The look shared by both explosions: particles fly out in all directions, grow, and turn from
// orange to transparent grey. `count` is the system's capacity, not how many it emits; the caller
// sets rate, burst and duration.
ParticleSystem& Fire(Entity& e, int count, float lifetime, float speed, float size, float growth) {
    ParticleSystem& p = e.Add<ParticleSystem>(count);
    p.playOnAwake = false;
    p.startLifetime = lifetime;
    p.startSpeed = speed;
    p.startSize = size;
    p.endSizeFactor = growth;
    p.coneAngle = 180.0f;
    p.startColor = {1.0f, 0.75f, 0.3f, 1.0f};
    p.endColor = {0.3f, 0.28f, 0.26f, 0.0f};
    return p;
}

void BuildEffects(Entity& root, AttackHelicopter& heli) {
    // Shot down: a burst, then fire and smoke trailing behind the fall.
    Entity& hit = AddChild(root, "Explosion", {0.0f, 0.8f, -0.5f});
    // At 35 a second living 1.4 s, about 49 trail particles exist at a time. With the opening
    // burst of 40 that makes some 89, well within the capacity of 200.
    ParticleSystem& trail = Fire(hit, 200, 1.4f, 2.5f, 1.0f, 3.0f);
    trail.duration = 6.0f;
    trail.emissionRate = 35.0f;
    trail.burstCount = 40;
    // Negative gravity makes the smoke rise while the helicopter falls.
    trail.gravityModifier = -0.15f;
    heli.Explosion = trail;
    // On the ground: the fireball.
    Entity& wreck = AddChild(root, "CrashExplosion", {});
    // The burst uses the full capacity of 160, so a larger burst needs a larger count here as
    // well.
    ParticleSystem& fireball = Fire(wreck, 160, 1.3f, 9.0f, 1.8f, 2.5f);
    fireball.duration = 0.05f;
    fireball.emissionRate = 0.0f;
    fireball.burstCount = 160;
    heli.CrashExplosion = fireball;
}

void BuildSounds(Entity& root, AttackHelicopter& heli) {
    AudioSource& engine = root.Add<AudioSource>();
    engine.SetClip(SoundClip("helicopter"));
    engine.SetLoop(true);
    engine.SetVolume(0.8f);
    engine.SetSpatialBlend(1.0f);
    engine.SetMinDistance(8.0f);
    engine.SetMaxDistance(kEngineHearing);
    heli.helicopter = engine;
    // The fall has a source on a child of its own, so its clip and volume are separate from the
    // engine loop on the root.
    AudioSource& fall = AddChild(root, "Falling", {}).Add<AudioSource>();
    fall.SetClip(SoundClip("helicopterfall"));
    fall.SetVolume(0.9f);
    fall.SetSpatialBlend(1.0f);
    fall.SetMinDistance(8.0f);
    fall.SetMaxDistance(kEngineHearing);
    heli.crashSound = fall;
}

// The track paths start at the entity with the Animator, the root, and go through the model.
// Renaming or moving a rotor leaves its track without a target.
AnimatorControllerPtr RotorController() {
    auto spin = std::make_shared<Clip>("RotorsSpin", kRotorTurn, true);
    // The key at 180 degrees is needed because 0 and 360 are the same orientation: blending
    // straight between those two as rotations would give no movement. Ending where it began, the
    // clip loops without a jump.
    spin->AddTrack(std::string(kModelName) + "/Rotor", TrackProperty::Rotation,
                   {{0.0f, {0.0f, 0.0f, 0.0f}}, {kRotorTurn * 0.5f, {0.0f, 180.0f, 0.0f}}, {kRotorTurn, {0.0f, 360.0f, 0.0f}}});
    spin->AddTrack(std::string(kModelName) + "/TailRotor", TrackProperty::Rotation,
                   {{0.0f, {0.0f, 0.0f, 0.0f}}, {kRotorTurn * 0.5f, {180.0f, 0.0f, 0.0f}}, {kRotorTurn, {360.0f, 0.0f, 0.0f}}});
    auto controller = std::make_shared<AnimatorController>(kHelicopterControllerName);
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("Fly", spin);
    layer.SetDefaultState("Fly");
    return controller;
}

void BuildHelicopter(Entity& root) {
    root.SetLayer(kHelicopterLayer);
    Rigidbody& rb = root.Add<Rigidbody>();
    rb.mass = kHelicopterMass;
    rb.drag = kHelicopterDrag;
    rb.angularDrag = 0.5f;
    rb.constraints = RigidbodyConstraints::FreezeRotation;  // it turns by its own rule until it crashes
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    // Added before the model is built, since BuildGunner, BuildEffects and BuildSounds write their
    // references into it.
    AttackHelicopter& heli = root.Add<AttackHelicopter>();
    heli.rb = rb;
    root.Add<HelicopterHull>().helicopter = heli;
    // The supply run turns its back along its velocity: the model flies nose first by facing the root's
    // back; attacking, the template's offset turns its door to the player.
    Entity& model = AddChild(root, kModelName, {});
    model.transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    BuildHull(model);
    BuildTail(model);
    BuildRotor(model);
    BuildGunner(model, heli);
    BuildEffects(model, heli);
    BuildSounds(root, heli);
    // Looked up by name, so the controller must have been registered before a helicopter is built.
    heli.anim = root.Add<Animator>(AnimatorControllers::Current().Find(kHelicopterControllerName));

    // Buildings ahead of and below the cabin hold it up.
    Entity& sensor = AddChild(model, "DetectBuilding", {0.0f, -2.5f, 3.0f});
    sensor.SetLayer(kHelicopterLayer);
    BoxCollider& volume = sensor.Add<BoxCollider>();
    // As a trigger it reports what it overlaps without pushing against it.
    volume.isTrigger = true;
    volume.size = {5.0f, 4.0f, 9.0f};
    DetectObstruction& detect = sensor.Add<DetectObstruction>();
    detect.ObjectTagName = "Wall";
    heli.DetectBuilding = detect;
    // Covers everything but the helicopter, enemies and their ragdolls, so a query with this mask
    // is not stopped by the hull the gunner sits in or by the gunner himself.
    heli.enemyWallLayer = ~LayerMask::Of({kHelicopterLayer, kEnemyRagdollLayer, kEnemyLayer});
}

// A cord from the crate's top corner to the canopy's rim.
void Cord(Entity& chute, const Vector3& from, const Vector3& to) {
    // A box is one unit tall at scale 1, so its y scale is the whole span. From (0.6, 0.6, 0.6) to
    // (1.6, 3.9, 1.6) the span is (1, 3.3, 1): a cord about 3.59 m long, centred at (1.1, 2.25,
    // 1.1) and turned from upright onto the span.
    const Vector3 span = to - from;
    Entity& cord = AddPrimitive(chute, "Cord", PrimitiveType::Box, (from + to) * 0.5f, {0.03f, span.magnitude(), 0.03f}, kCord);
    cord.transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), span));
}

void BuildAirDrop(Entity& root) {
    root.SetTag("Airdrop");
    Rigidbody& rb = root.Add<Rigidbody>();
    rb.mass = kCrateMass;
    rb.drag = 2.5f;
    rb.angularDrag = 2.0f;
    // One collider on the root stands for the whole crate; bands, beacon and parachute are given
    // none.
    root.Add<BoxCollider>().size = Vector3::one() * kCrateSize;
    AirDrop& crate = root.Add<AirDrop>();
    crate.rb = rb;
    const float half = kCrateSize * 0.5f;
    Part(root, "Crate", PrimitiveType::Box, {}, Vector3::one() * kCrateSize, palette::kWood);
    // The bands are 2 cm wider than the crate, so they stand 1 cm proud of each side and are not
    // lost in its surface.
    for (float y : {-0.35f, 0.35f})
        Part(root, "Band", PrimitiveType::Box, {0.0f, y, 0.0f}, {kCrateSize + 0.02f, 0.08f, kCrateSize + 0.02f}, kOliveDark);
    Entity& beacon = AddPrimitive(root, "Beacon", PrimitiveType::Sphere, {0.0f, half + 0.08f, 0.0f}, Vector3::one() * 0.18f, kBeacon);
    beacon.Get<MeshRenderer>()->material().SetEmission(2.5f);

    // Canopy, vent and cords hang under this one child, which lets AirDrop deal with the parachute
    // as a single object. It has no offset, so the cords can use the crate's own coordinates.
    Entity& chute = AddChild(root, "Parachute", {});
    Part(chute, "Canopy", PrimitiveType::Sphere, {0.0f, 4.3f, 0.0f}, {4.6f, 1.5f, 4.6f}, kCanopy);
    Part(chute, "Vent", PrimitiveType::Cylinder, {0.0f, 5.0f, 0.0f}, {1.2f, 0.05f, 1.2f}, Color::white());
    // Used on both x and z, this puts each cord's end 1.6 * 1.414 = 2.26 m from the axis, just
    // within the canopy's half width of 2.3 m.
    constexpr float kRim = 1.6f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            Cord(chute, {sx * half, half, sz * half}, {sx * kRim, 3.9f, sz * kRim});
    crate.parachuteGFX = chute;
}

}  // namespace

void RegisterHelicopterTemplate(Engine& engine) {
    // The check keeps a second call from registering the controller again.
    if (AnimatorControllers::Current().Find(kHelicopterControllerName) == nullptr)
        AnimatorControllers::Current().Register(RotorController());
    // BuildSounds asks for its clips by name, so the sounds are registered before a template can
    // be built.
    RegisterSounds();
    engine.templates().Register("AttackHelicopterBase", BuildHelicopter);
    engine.templates().Register("AirDropBase", BuildAirDrop);
}

}  // namespace vl::content
