// Private to the physics folder: the world's bookkeeping around Bullet objects.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct BodyRec;
struct ColliderRec;
using ColliderList = std::vector<ColliderRec*, recycler::Allocator<ColliderRec*>>;

// Records come and go with every spawned shot; their storage is recycled instead of taken from the heap.
struct Recycled {
    static void* operator new(std::size_t size) { return recycler::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { recycler::Give(block, size); }
};

// What a Bullet object's user pointer points at.
struct ObjectTag {
    BodyRec* body = nullptr;                 // set for a body's own object (its solid colliders)
    struct ColliderRec* collider = nullptr;  // set for a collider's own object (static solid or trigger)
};

// What the pair filter needs of an object, kept beside Bullet's own data and written wherever one of
// these changes (owner, trigger flag, the owner's kinematic flag, layer): in the object's user index
// and in its broadphase proxy's filter group, which only our filter reads. The mask stays Bullet's
// "all", and the group always has a bit set, so Bullet's own group-and-mask tests (its swept
// continuous collision) still let every pair through as before.
struct PairFilterInfo {
    std::uint32_t owner = 0;  // the owning body's id (below kMaxOwner); 0 for none
    bool trigger = false;
    bool dynamic = false;  // owned by a body that is not kinematic
    int layer = 0;

    static constexpr int kKept = 1 << 30;  // never set in Bullet's default group of 1
    static constexpr int kTrigger = 1 << 5;
    static constexpr int kDynamic = 1 << 6;
    static constexpr int kLayerBits = 0x1f;
    static constexpr int kOwnerShift = 7;
    static constexpr std::uint32_t kMaxOwner = 1u << 23;  // ids are reused, so live bodies stay below

    void WriteTo(btCollisionObject& o) const {
        o.setUserIndex(Packed());
        if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) proxy->m_collisionFilterGroup = Packed();
    }
    [[nodiscard]] int Packed() const {
        return kKept | static_cast<int>(owner << kOwnerShift) | (trigger ? kTrigger : 0) |
               (dynamic ? kDynamic : 0) | (layer & kLayerBits);
    }
    [[nodiscard]] static std::optional<PairFilterInfo> Unpack(int packed) {
        if (packed < 0 || (packed & kKept) == 0) return std::nullopt;
        return PairFilterInfo{static_cast<std::uint32_t>(packed & (kKept - 1)) >> kOwnerShift,
                              (packed & kTrigger) != 0, (packed & kDynamic) != 0, packed & kLayerBits};
    }
    [[nodiscard]] static std::optional<PairFilterInfo> Of(const btBroadphaseProxy& p) {
        return Unpack(p.m_collisionFilterGroup);
    }
    [[nodiscard]] static std::optional<PairFilterInfo> Of(const btCollisionObject& o) {
        return Unpack(o.getUserIndex());
    }
    // The filter group to add an object to the broadphase with; the mask is always Bullet's "all".
    [[nodiscard]] static int GroupOf(const btCollisionObject& o) {
        return Of(o) ? o.getUserIndex() : btBroadphaseProxy::DefaultFilter;
    }
};

struct ColliderRec : Recycled {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's own, for stamp reads without the entity
    std::uint32_t id = 0;
    std::uint64_t seq = 0;  // registration order, which is sync order
    bool alive = true;
    // Scenery that has not changed lately rests: left out of the per-step checks, its transform
    // watched so a move wakes it, its fields re-read a slice at a time.
    bool resting = false;
    bool fresh = false;  // rested between steps; its fields are read once more at the next step
    std::uint32_t slot = 0;       // index in the owning list
    std::uint32_t restSlot = 0;   // index in the resting list while resting
    std::uint32_t quietSyncs = 0;  // syncs in a row that found nothing changed
    std::uint32_t restAfter = 0;   // quiet syncs it needs before it may rest
    BodyRec* body = nullptr;  // owner; null for static scenery
    bool isTrigger = false;
    int layer = 0;
    ShapeDesc desc;
    Vector3 center;
    Vector3 scale = Vector3::one();
    PhysicMaterial material;
    std::uint64_t stamp = ~std::uint64_t{0};
    std::uint64_t hierarchyStamp = ~std::uint64_t{0};  // its transform's, when its owner was last found
    bool ownerStale = false;  // a body joined above it: its owner is looked for again at the next sync
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;  // static solids and every trigger
    ObjectTag tag;
    btTransform local = btTransform::getIdentity();  // pose in the owner body's frame
    float volume = 0.0f;
    bool attached = false;  // placed in the world (static, trigger or body child) at least once
    bool ignoredMesh = false;
    bool warnedShape = false;
    bool warnedPose = false;
    std::uint64_t listenStep = ~std::uint64_t{0};  // the step `listens` was found for
    bool listens = true;  // a component on the collider's or its body's entity has collision hooks
};

struct BodyRec : Recycled {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    bool alive = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    ColliderList solids;    // in id order; compound child i is solids[i]
    ColliderList triggers;  // separate objects that follow the body
    ColliderList ignoredMeshes;  // mesh colliders it would carry, left out (meshes are static only)
    ObjectTag tag;
    Vector3 com;                 // body frame origin in the entity's unscaled frame
    btVector3 unitInertia{1, 1, 1};  // per kg
    std::uint64_t stamp = ~std::uint64_t{0};
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    int layer = 0;
    bool shapeDirty = true;
    bool warnedPose = false;
    btVector3 preStepVelocity{0, 0, 0};
    std::uint64_t listenStep = ~std::uint64_t{0};  // the step `listens` was found for
    bool listens = true;  // one of its solid colliders is heard (ColliderRec::listens)
    std::uint32_t order = 0;  // place in registration order, and parents above it, for the write-back
    std::uint32_t depth = 0;
    // Simulated poses at the start and end of the last step, for drawing in between.
    Vector3 stepFromPosition;
    Quaternion stepFromRotation;
    Vector3 stepToPosition;
    Quaternion stepToRotation;
    bool stepPosesKnown = false;
    bool drawnPoseSet = false;
};

struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  // while made
    BodyRec* a = nullptr;  // the bodies it is made between while made; b null for the world
    BodyRec* b = nullptr;
    bool partnerLost = false;  // its connected body left; out until a live one is connected
    bool free = false;         // a ball joint without limits
    bool warned = false;
    // The rest pose, once per partner: the joint frame in each body's entity frame (the world's
    // for a joint to the world).
    bool hasRest = false;
    bool restOnWorld = false;
    Ref<Rigidbody> restPartner;
    btTransform restInA = btTransform::getIdentity();
    btTransform restInB = btTransform::getIdentity();
};

struct PairState {
    std::uint64_t key = 0;
    ColliderRec* a = nullptr;  // lower id
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool touching = false;
    bool entered = false;
    bool dead = false;
    std::uint32_t pointOffset = 0;  // 2 * pointCount entries: a's view, then b's view
    std::uint32_t pointCount = 0;
    Vector3 impulseOnA;
};

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Knows its world, so the near callback can settle trigger pairs without contact generation.
struct PhysicsDispatcher final : btCollisionDispatcher {
    PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& w) : btCollisionDispatcher(config), owner(w) {}
    PhysicsWorld::Impl& owner;
};

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s);
    ~Impl();

    Scene& scene;
    std::vector<const Transform*> walk;  // WakeSubtree's pending list, kept between calls
    std::vector<Collider*> overlapFound;  // an overlap into recycled storage is gathered here first
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;  // registration order; null where one left
    size_t colliderHoles = 0;
    std::vector<ColliderRec*> active;   // checked at every sync, in registration order
    std::vector<ColliderRec*> resting;  // static scenery left alone until it moves
    std::vector<ColliderRec*> freshlyRested;
    size_t pollCursor = 0;
    std::uint64_t nextSeq = 1;
    std::uint64_t watchedSeen = 0;
    size_t staticObjects = 0;       // static solids and triggers in the broadphase
    size_t staticsSinceStep = 0;     // of those, added since the last step
    std::uint64_t treeRebuilds = 0;  // whole rebuilds of the broadphase trees
    int stepsToSettledRebuild = 0;   // steps until new scenery has moved to the fixed tree
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> deadColliders;
    std::vector<std::unique_ptr<BodyRec>> deadBodies;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed at the next step
    std::vector<std::unique_ptr<JointRec>> joints;  // registration order, which is solving order
    std::vector<BodyRec*> writeOrder;  // bodies with every parent body before its children
    bool writeOrderStale = true;
    // Transform::LatestParentChange when the write-back was last ordered
    std::uint64_t parentChangesOrdered = ~std::uint64_t{0};
    std::uint32_t nextId = 1;
    std::uint64_t syncedStamp = ~std::uint64_t{0};
    std::uint32_t settingsRevision = ~0u;
    Vector3 gravity;
    Vector3 worldGravity;  // as Bullet's world was last given it
    bool dirty = true;
    bool ownersDirty = true;
    bool delivering = false;
    std::uint64_t steps = 0;
    std::uint64_t rays = 0;  // ray, line and sphere casts asked of the world

    std::vector<PairState> pairs;  // sorted by key
    std::vector<PairState> nextPairs;
    std::vector<ContactPoint> points;
    struct Touch {
        std::uint64_t key;
        std::uint32_t order;  // arrival, to keep a pair's points in Bullet's order
        ColliderRec* a;
        ColliderRec* b;
        ContactPoint p;  // normal towards a
        float impulse;
    };
    std::vector<Touch> touches;  // trigger overlaps arrive during the step, contacts in Collect

    void SyncAll(bool full, bool resting = false);
    bool SyncCollider(ColliderRec& r, bool full);
    void CompactColliders();
    void WakeMoved();
    void PollResting(bool all);
    void Wake(ColliderRec& r, std::uint32_t quietSyncsToRest);
    void Rest(ColliderRec& r, bool betweenSteps);
    void RestQuietOnes(bool betweenSteps);
    void WakeSubtree(const Transform& root);
    void Forget(ColliderRec& r);
    void RebuildTreesAfterLoad();
    void RebuildTreesOnceSettled();
    void SyncBody(BodyRec& b, bool full);
    void RebuildBody(BodyRec& b);
    void Attach(ColliderRec& r, BodyRec* owner);
    void Detach(ColliderRec& r);
    void AddObject(ColliderRec& r);
    void RemoveObject(ColliderRec& r);
    void Readd(btCollisionObject& o, bool isBody);
    void RefilterAll();
    bool BuildShape(ColliderRec& r);
    BodyRec* ResolveOwner(const Collider& c) const;
    btTransform EntityFrame(const Transform& t) const;
    btTransform StaticPose(const ColliderRec& r) const;
    btTransform PoseInBodyEntity(const ColliderRec& r, const BodyRec& b) const;
    void PlaceTriggers(BodyRec& b);
    static void KeepFilterInfo(ColliderRec& r);
    static void KeepFilterInfo(BodyRec& b);  // its own object's and its triggers'
    std::uint32_t nextBodyId = 1;
    std::vector<std::uint32_t> freeBodyIds;  // of bodies that left, handed out again first
    void UpdateMovingAabb(btCollisionObject& o);
    void WriteBack();
    bool TestTriggerPair(const btCollisionObject* o0, const btCollisionObject* o1);
    void AddTouch(ColliderRec* ra, ColliderRec* rb, const ContactPoint& p, float impulse);
    bool Listens(ColliderRec& r);
    bool MayBeHeard(const btCollisionObject* o);
    void Collect();
    void Deliver();
    void DeliverPair(PairState& p, int kind);
    void DeliverSide(ColliderRec* self, ColliderRec* other, PairState& p, bool sideA, int kind);
    void EndPairsOf(ColliderRec& r);
    void Step(float dt);
    void SyncJoints();
    void MakeJoint(JointRec& j);
    void ApplyJointSettings(JointRec& j);
    void TakeOutJoint(JointRec& j);
    void TakeOutJointsOf(const BodyRec& b);
    void CheckBrokenJoints();
    btTransform BodyEntityFrame(const BodyRec& b) const;
    void OrderWriteBack();
    void RecordStepStart();
    void RecordStepEnd();
    void PlaceDrawnPoses(float stepFraction);
    void InstallPairCallbacks();
    void ApplyMaterialCallbacks();
    ColliderRec* Resolve(const btCollisionObject* o, int childIndex) const;
    bool Accepts(const ColliderRec& r, LayerMask mask, QueryTriggers triggers) const;
    Bounds BoundsOf(const ColliderRec& r) const;

    static ColliderRec* Rec(const Collider& c) { return static_cast<ColliderRec*>(c.record_); }
    static BodyRec* Rec(const Rigidbody& rb) { return static_cast<BodyRec*>(rb.record_); }
    static JointRec* Rec(const Joint& j) { return static_cast<JointRec*>(j.record_); }
    static bool HasCustomCenterOfMass(const Rigidbody& rb) { return rb.customCenterOfMass_; }
    static Vector3 CustomCenterOfMass(const Rigidbody& rb) { return rb.centerOfMass_; }
    static void Unlink(Collider& c) { c.record_ = nullptr; c.world_ = nullptr; }
    static void Unlink(Rigidbody& rb) { rb.record_ = nullptr; rb.world_ = nullptr; }
    static void Link(Collider& c, ColliderRec* r, PhysicsWorld* w) { c.record_ = r; c.world_ = w; }
    static void Link(Rigidbody& rb, BodyRec* r, PhysicsWorld* w) { rb.record_ = r; rb.world_ = w; }
    static std::uint32_t& IdOf(Collider& c) { return c.id_; }
    static Vector3& StoredVelocity(Rigidbody& rb) { return rb.velocity_; }
    static Vector3& StoredAngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
};

// Shared settings (gravity, collision matrix); revision bumps on every change.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t ignore[32] = {};
    std::uint32_t revision = 1;
};
PhysicsSettings& Settings();

inline ColliderRec* RecordOf(const Collider& c) { return PhysicsWorld::Impl::Rec(c); }
inline BodyRec* RecordOf(const Rigidbody& rb) { return PhysicsWorld::Impl::Rec(rb); }
inline JointRec* RecordOf(const Joint& j) { return PhysicsWorld::Impl::Rec(j); }
inline constexpr float kDegreesPerRadian = 57.2957795f;

}  // namespace vl
