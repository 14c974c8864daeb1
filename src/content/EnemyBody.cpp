#include "content/EnemyBody.h"

#include "content/PhysicsLayers.h"
#include "content/SceneBuilding.h"
#include "platform/core/Entity.h"
#include "platform/physics/BallSocketJoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vl::content::enemybody {

namespace {

// The colours of the model as built; every look recolours them.
const Color kCloth{0.45f, 0.45f, 0.45f, 1.0f};
const Color kSkin{0.8f, 0.62f, 0.5f, 1.0f};
const Color kBoot{0.15f, 0.13f, 0.12f, 1.0f};
const Color kEyeBand{0.08f, 0.08f, 0.08f, 1.0f};

// The rest rotation of the gun types' spine (EnemyAI.defaultrot); the model under it is turned back,
// so the figure stands upright at rest and the aim turns it from there.
const Vector3 kSpineRestEuler{-207.0f, 3.7f, 16.0f};

constexpr float kHipHeight = 0.95f;   // m, the hips bone above the feet
constexpr float kShoulderX = 0.27f;   // m from the chest's middle
constexpr float kShoulderY = 0.47f;   // m above the chest bone
constexpr float kNeckY = 0.55f;       // m above the chest bone
constexpr float kHipX = 0.11f;        // m from the hips' middle
constexpr float kUpperArm = 0.3f;     // m, shoulder to elbow
constexpr float kThigh = 0.45f;       // m, hip to knee
constexpr float kBlastRadius = 0.08f;  // m, the limb's core the blasts push

// A kinematic bone on the ragdoll layer: its rigid body, tag and collider; the collider shape is
// added by the caller. A small sphere inside it tagged for blasts carries the same body.
Rigidbody& MakeBone(Entity& bone, float mass, const char* tag, const Vector3& core, Body& body) {
    bone.SetTag(tag);
    bone.SetLayer(kEnemyRagdollLayer);
    Rigidbody& rb = bone.Add<Rigidbody>();
    rb.mass = mass;
    rb.isKinematic = true;
    rb.drag = 0.1f;
    rb.angularDrag = 0.5f;
    Entity& blast = AddChild(bone, "Blast", core);
    blast.SetTag(kBlastTag);
    blast.SetLayer(kEnemyRagdollLayer);
    blast.Add<SphereCollider>().radius = kBlastRadius;
    body.bones.emplace_back(rb);
    return rb;
}

// A capsule along the bone's y, hanging below its joint.
Entity& Limb(Entity& parent, const char* name, const Vector3& at, float length, float radius, float mass,
             Body& body) {
    Entity& bone = AddChild(parent, name, at);
    MakeBone(bone, mass, kBoneTag, {0.0f, -length * 0.5f, 0.0f}, body);
    CapsuleCollider& c = bone.Add<CapsuleCollider>();
    c.radius = radius;
    c.height = length;
    c.center = {0.0f, -length * 0.5f, 0.0f};
    return bone;
}

void Ball(Entity& bone, Entity& parent, const Vector3& axis, float swing, float twist) {
    BallSocketJoint& j = bone.Add<BallSocketJoint>();
    j.connectedBody = parent.Get<Rigidbody>();
    j.axis = axis;
    j.swingLimit = swing;
    j.twistLimit = twist;
}

// Knees and elbows bend one way about x: AngleAxis(angle, x) from the straight limb.
void Hinge(Entity& bone, Entity& parent, float minAngle, float maxAngle) {
    HingeJoint& j = bone.Add<HingeJoint>();
    j.connectedBody = parent.Get<Rigidbody>();
    j.axis = Vector3::right();
    j.useLimits = true;
    j.minAngle = minAngle;
    j.maxAngle = maxAngle;
}

void Part(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
          const Color& color) {
    AddPrimitive(parent, name, mesh, at, size, color);
}

void Arm(Entity& chest, const char* upperName, const char* foreName, float side, Body& body) {
    Entity& upper = Limb(chest, upperName, {side * kShoulderX, kShoulderY, 0.0f}, kUpperArm, 0.07f, 2.5f, body);
    Part(upper, "Sleeve", PrimitiveType::Box, {0.0f, -0.14f, 0.0f}, {0.13f, 0.32f, 0.13f}, kCloth);
    Ball(upper, chest, Vector3::down(), 80.0f, 45.0f);
    Entity& fore = Limb(upper, foreName, {0.0f, -kUpperArm, 0.0f}, 0.3f, 0.06f, 1.5f, body);
    Part(fore, "Forearm", PrimitiveType::Box, {0.0f, -0.13f, 0.0f}, {0.11f, 0.28f, 0.11f}, kCloth);
    Part(fore, "Hand", PrimitiveType::Box, {0.0f, -0.31f, 0.0f}, {0.09f, 0.1f, 0.07f}, kSkin);
    Hinge(fore, upper, -140.0f, 5.0f);  // the forearm folds forward
    if (side > 0.0f) {
        Entity& mount = AddChild(fore, "WeaponMount", {0.0f, -0.31f, 0.03f});
        // Along the forearm: a weapon laid along +z points where the hand points.
        mount.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        body.weaponMount = &mount;
    }
}

void Leg(Entity& hips, const char* thighName, const char* shinName, float side, Body& body) {
    Entity& thigh = Limb(hips, thighName, {side * kHipX, -0.05f, 0.0f}, kThigh, 0.08f, 6.0f, body);
    Part(thigh, "Thigh", PrimitiveType::Box, {0.0f, -0.22f, 0.0f}, {0.16f, 0.46f, 0.17f}, kCloth);
    Ball(thigh, hips, Vector3::down(), 60.0f, 20.0f);
    Entity& shin = Limb(thigh, shinName, {0.0f, -kThigh, 0.0f}, 0.45f, 0.07f, 4.0f, body);
    Part(shin, "Shin", PrimitiveType::Box, {0.0f, -0.2f, 0.0f}, {0.14f, 0.42f, 0.15f}, kCloth);
    Part(shin, "Boot", PrimitiveType::Box, {0.0f, -0.41f, 0.04f}, {0.15f, 0.09f, 0.25f}, kBoot);
    Hinge(shin, thigh, -5.0f, 140.0f);  // the shin folds back
}

}  // namespace

Body Build(Entity& content) {
    Body body;
    Entity& model = AddChild(content, "Model", Vector3::zero());
    body.model = &model;

    Entity& hips = AddChild(model, "Hips", {0.0f, kHipHeight, 0.0f});
    MakeBone(hips, 8.0f, kBoneTag, Vector3::zero(), body);
    BoxCollider& pelvis = hips.Add<BoxCollider>();
    pelvis.size = {0.34f, 0.22f, 0.22f};
    Part(hips, "Pelvis", PrimitiveType::Box, Vector3::zero(), {0.36f, 0.22f, 0.23f}, kCloth);

    Entity& spine = AddChild(hips, "Spine", {0.0f, 0.1f, 0.0f});
    spine.transform().SetLocalRotation(Quaternion::Euler(kSpineRestEuler));
    body.spine = &spine;
    Entity& rest = AddChild(spine, "SpineRest", Vector3::zero());
    rest.transform().SetLocalRotation(Quaternion::Inverse(Quaternion::Euler(kSpineRestEuler)));

    Entity& chest = AddChild(rest, "Chest", Vector3::zero());
    MakeBone(chest, 12.0f, kBoneTag, {0.0f, 0.25f, 0.0f}, body);
    BoxCollider& torso = chest.Add<BoxCollider>();
    torso.size = {0.42f, 0.5f, 0.25f};
    torso.center = {0.0f, 0.25f, 0.0f};
    Ball(chest, hips, Vector3::up(), 30.0f, 25.0f);
    Part(chest, "Torso", PrimitiveType::Box, {0.0f, 0.25f, 0.0f}, {0.44f, 0.52f, 0.26f}, kCloth);
    // Hidden inside the torso until a look swells it.
    Part(chest, "Belly", PrimitiveType::Sphere, {0.0f, 0.17f, 0.02f}, {0.34f, 0.34f, 0.22f}, kCloth);

    Entity& head = AddChild(chest, "Head", {0.0f, kNeckY, 0.0f});
    MakeBone(head, 4.0f, kHeadTag, {0.0f, 0.15f, 0.0f}, body);
    SphereCollider& skull = head.Add<SphereCollider>();
    skull.radius = 0.15f;
    skull.center = {0.0f, 0.15f, 0.0f};
    Ball(head, chest, Vector3::up(), 40.0f, 45.0f);
    body.head = &head;
    Part(head, "Skull", PrimitiveType::Sphere, {0.0f, 0.15f, 0.0f}, {0.27f, 0.3f, 0.27f}, kSkin);
    // A dark band across the face shows at a distance which way the figure looks.
    Part(head, "Eyes", PrimitiveType::Box, {0.0f, 0.18f, 0.12f}, {0.2f, 0.05f, 0.05f}, kEyeBand);

    Arm(chest, "UpperArmL", "ForearmL", -1.0f, body);
    Arm(chest, "UpperArmR", "ForearmR", 1.0f, body);
    Leg(hips, "ThighL", "ShinL", -1.0f, body);
    Leg(hips, "ThighR", "ShinR", 1.0f, body);
    return body;
}

}  // namespace vl::content::enemybody
