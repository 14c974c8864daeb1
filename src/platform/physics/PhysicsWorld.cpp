#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

constexpr float kMinExtent = 0.0001f;       // metres; smaller shapes are clamped to this
constexpr float kMaxMargin = 0.04f;         // metres; Bullet's default convex margin
constexpr float kTouchDistance = 0.01f;     // metres; solid contacts closer than this count as touching
constexpr float kSleepLinearSpeed = 0.05f;  // m/s below which a body may fall asleep
constexpr float kSleepAngularSpeed = 0.05f; // rad/s
constexpr int kEnter = 0;
constexpr int kStay = 1;
constexpr int kExit = 2;

std::uint32_t g_nextColliderId = 1;

float Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

ColliderRec* ResolveRec(const btCollisionObject* o, int child) {
    if (o == nullptr) return nullptr;
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag == nullptr) return nullptr;
    if (tag->collider != nullptr) return tag->collider;
    if (tag->body == nullptr || tag->body->solids.empty()) return nullptr;
    const auto& solids = tag->body->solids;
    return solids[child >= 0 && static_cast<size_t>(child) < solids.size() ? static_cast<size_t>(child) : 0];
}

// Per-collider materials: Bullet combines per object, our colliders share one body object.
bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ColliderRec* a = ResolveRec(w0->getCollisionObject(), index0);
    const ColliderRec* b = ResolveRec(w1->getCollisionObject(), index1);
    if (a == nullptr || b == nullptr) return false;
    const PhysicMaterial& ma = a->material;
    const PhysicMaterial& mb = b->material;
    cp.m_combinedFriction = std::max(0.0f, Combine(ma.dynamicFriction, mb.dynamicFriction,
                                                   std::max(ma.frictionCombine, mb.frictionCombine)));
    cp.m_combinedRestitution = std::clamp(
        Combine(ma.bounciness, mb.bounciness, std::max(ma.bounceCombine, mb.bounceCombine)), 0.0f, 1.0f);
    return true;
}

struct PairInfo {
    BodyRec* owner = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

PairInfo InfoOf(const btCollisionObject* o) {
    PairInfo info;
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag == nullptr) return info;
    if (tag->body != nullptr) {
        info.owner = tag->body;
        info.dynamic = !tag->body->kinematic;
        info.layer = tag->body->layer;
    } else if (tag->collider != nullptr) {
        info.owner = tag->collider->body;
        info.trigger = tag->collider->isTrigger;
        info.dynamic = info.owner != nullptr && !info.owner->kinematic;
        info.layer = tag->collider->layer;
    }
    return info;
}

bool IsTriggerObject(const btCollisionObject* o) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    return tag != nullptr && tag->collider != nullptr && tag->collider->isTrigger;
}

// Calls fn(shape, worldPose, childIndex) for each convex piece; false (nothing called) when a piece
// is not convex.
template <typename Fn>
bool ForEachConvex(const btCollisionObject* o, Fn&& fn) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isConvex()) {
        fn(static_cast<const btConvexShape*>(shape), o->getWorldTransform(), 0);
        return true;
    }
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    for (int i = 0; i < n; ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    for (int i = 0; i < n; ++i)
        fn(static_cast<const btConvexShape*>(compound->getChildShape(i)),
           o->getWorldTransform() * compound->getChildTransform(i), i);
    return true;
}

bool PiecesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btVector3 minA;
    btVector3 maxA;
    btVector3 minB;
    btVector3 maxB;
    a->getAabb(ta, minA, maxA);
    b->getAabb(tb, minB, maxB);
    if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return false;
    // A distance query between the shapes' cores: no penetration depth, which is most of the cost
    // of a contact and nothing a trigger needs.
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, result)) return true;  // cores intersect
    return result.distance <= a->getMargin() + b->getMargin();
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& owner = static_cast<PhysicsDispatcher&>(dispatcher).owner;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!owner.TestTriggerPair(o0, o1)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.w());
}

}  // namespace

PhysicsSettings& Settings() {
    static PhysicsSettings settings;
    return settings;
}


bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PairInfo a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PairInfo b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.owner != nullptr && a.owner == b.owner) return false;
    if (a.owner == nullptr && b.owner == nullptr) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return (Settings().ignore[a.layer] & (1u << static_cast<unsigned>(b.layer))) == 0;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&NearCallback);
    gContactAddedCallback = &MaterialCallback;
    gravity = Settings().gravity;
    world.setGravity(ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& r : colliders) {
        if (r->object) world.removeCollisionObject(r->object.get());
        if (r->collider != nullptr) {
            r->collider->record_ = nullptr;
            r->collider->world_ = nullptr;
        }
    }
    for (auto& b : bodies) {
        if (b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());
        if (b->rb != nullptr) {
            b->rb->record_ = nullptr;
            b->rb->world_ = nullptr;
        }
    }
}

BodyRec* PhysicsWorld::Impl::ResolveOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        for (const auto& comp : t->entity().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb != nullptr && rb->record_ != nullptr && !rb->IsDestroyed()) return static_cast<BodyRec*>(rb->record_);
        }
    }
    return nullptr;
}

btTransform PhysicsWorld::Impl::EntityFrame(const Transform& t) const {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform PhysicsWorld::Impl::StaticPose(const ColliderRec& r) const {
    const Transform& t = r.collider->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(r.center)));
}

// Built from local values only, so moving the body never changes it by rounding.
btTransform PhysicsWorld::Impl::PoseInBodyEntity(const ColliderRec& r, const BodyRec& b) const {
    const Transform* bodyT = &b.rb->transform();
    Vector3 pos = r.center;
    Quaternion rot = Quaternion::identity();
    for (const Transform* t = &r.collider->transform(); t != nullptr && t != bodyT; t = t->parent()) {
        pos = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pos);
        rot = t->localRotation() * rot;
    }
    pos = Vector3::Scale(bodyT->lossyScale(), pos);
    return btTransform(ToBt(rot.normalized()), ToBt(pos));
}

bool PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
    const ShapeDesc& d = r.desc;
    const Vector3 s{std::fabs(r.scale.x), std::fabs(r.scale.y), std::fabs(r.scale.z)};
    bool clamped = false;
    auto clampExtent = [&clamped](float v) {
        if (!(v >= kMinExtent)) {
            clamped = true;
            return kMinExtent;
        }
        return v;
    };
    std::unique_ptr<btCollisionShape> shape;
    r.mesh.reset();
    switch (d.kind) {
        case ShapeKind::Box: {
            const btVector3 half(clampExtent(d.size.x * s.x) * 0.5f, clampExtent(d.size.y * s.y) * 0.5f,
                                 clampExtent(d.size.z * s.z) * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(kMaxMargin, half.minAxis() == 0 ? half.x() : half[half.minAxis()] * 0.5f));
            r.volume = 8.0f * half.x() * half.y() * half.z();
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            const float radius = clampExtent(d.size.x * std::max({s.x, s.y, s.z}));
            shape = std::make_unique<btSphereShape>(radius);
            r.volume = 4.18879f * radius * radius * radius;
            break;
        }
        case ShapeKind::Capsule: {
            const int axis = d.axis;
            const float axisScale = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
            const float sideScale = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
            const float radius = clampExtent(d.size.x * sideScale);
            const float height = std::isfinite(d.size.y) ? d.size.y * axisScale : 0.0f;
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            r.volume = 3.14159265f * radius * radius * (cylinder + 1.33333f * radius);
            break;
        }
        case ShapeKind::Mesh: {
            const MeshCollider* m = d.mesh;
            if (m == nullptr || m->indices().size() < 3) break;
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto& v = m->vertices();
            const auto& idx = m->indices();
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                mesh->addTriangle(ToBt(Vector3::Scale(r.scale, v[static_cast<size_t>(idx[i])])),
                                  ToBt(Vector3::Scale(r.scale, v[static_cast<size_t>(idx[i + 1])])),
                                  ToBt(Vector3::Scale(r.scale, v[static_cast<size_t>(idx[i + 2])])));
            }
            if (mesh->getNumTriangles() == 0) break;
            shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            r.mesh = std::move(mesh);
            r.volume = 0.0f;
            break;
        }
    }
    if (clamped && !r.warnedShape) {
        r.warnedShape = true;
        Log::Warn("Physics: collider on '" + r.collider->name() + "' has a size below 0.0001 m; clamped");
    }
    // The old shape may still be referenced by an object or compound until the caller swaps it.
    r.shape.swap(shape);
    if (shape) retiredShapes.push_back(std::move(shape));
    return r.shape != nullptr;
}

void PhysicsWorld::Impl::AddObject(ColliderRec& r) {
    if (!r.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r.shape.get());
    r.tag = ObjectTag{nullptr, &r};
    o->setUserPointer(&r.tag);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.body != nullptr) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(r.body->body->getWorldTransform() *
                             btTransform(btQuaternion::getIdentity(), -ToBt(r.body->com)) * r.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);
        o->setWorldTransform(StaticPose(r));
    }
    o->setCollisionFlags(flags);
    o->setFriction(r.material.dynamicFriction);
    o->setRestitution(r.material.bounciness);
    world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Adding leaves the bounds unpadded; a ray along a face would then be culled before the narrowphase.
    world.updateSingleAabb(o.get());
    r.object = std::move(o);
}

void PhysicsWorld::Impl::RemoveObject(ColliderRec& r) {
    if (!r.object) return;
    world.removeCollisionObject(r.object.get());
    r.object.reset();
}

void PhysicsWorld::Impl::Readd(btCollisionObject& o, bool isBody) {
    if (isBody) {
        auto& body = static_cast<btRigidBody&>(o);
        if (!body.isInWorld()) return;
        world.removeRigidBody(&body);
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world.removeCollisionObject(&o);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::RefilterAll() {
    for (auto& r : colliders)
        if (r->object) Readd(*r->object, false);
    for (auto& b : bodies)
        if (b->body) Readd(*b->body, true);
}

void PhysicsWorld::Impl::Detach(ColliderRec& r) {
    if (r.body != nullptr) {
        std::erase(r.body->solids, &r);
        std::erase(r.body->triggers, &r);
        if (!r.isTrigger && !r.ignoredMesh) r.body->shapeDirty = true;
        r.body = nullptr;
    }
    RemoveObject(r);
    r.ignoredMesh = false;
}

void PhysicsWorld::Impl::Attach(ColliderRec& r, BodyRec* owner) {
    r.body = owner;
    r.attached = true;
    if (owner == nullptr) {
        AddObject(r);
        return;
    }
    r.local = PoseInBodyEntity(r, *owner);
    if (r.isTrigger) {
        owner->triggers.push_back(&r);
        AddObject(r);
    } else if (r.desc.kind == ShapeKind::Mesh) {
        r.ignoredMesh = true;
        Log::Warn("Physics: mesh collider on '" + r.collider->name() +
                  "' belongs to a rigid body; meshes are static only, ignored");
    } else {
        auto it = std::lower_bound(owner->solids.begin(), owner->solids.end(), &r,
                                   [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
        owner->solids.insert(it, &r);
        owner->shapeDirty = true;
    }
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& r, bool full) {
    Collider& c = *r.collider;
    Transform& t = c.transform();
    const std::uint64_t stamp = t.changeStamp();
    const bool moved = stamp != r.stamp;
    if (!moved && !full && r.attached && !ownersDirty) return;
    r.stamp = stamp;

    // An unchanged stamp on a good, placed collider: its transform needs no fresh reads.
    const bool poseKnown = !moved && r.attached && !r.warnedPose;
    if ((!poseKnown && (!IsFinite(t.position()) || !IsFinite(t.rotation()) || !IsFinite(t.lossyScale()))) ||
        !IsFinite(c.center)) {
        if (!r.warnedPose) {
            r.warnedPose = true;
            Log::Warn("Physics: collider on '" + c.name() + "' has a non-finite position, rotation, scale or "
                      "centre; left where it was");
        }
        return;
    }
    r.warnedPose = false;

    BodyRec* owner = (moved || ownersDirty || !r.attached) ? ResolveOwner(c) : r.body;
    ShapeDesc desc = c.Describe();
    const bool trigger = c.isTrigger;
    const Vector3 scale = poseKnown ? r.scale : t.lossyScale();
    const int layer = c.entity().layer();
    r.material = c.material;

    const bool kindChanged = trigger != r.isTrigger || owner != r.body || !r.attached;
    const bool shapeChanged = !(desc == r.desc) || !(scale == r.scale) || !r.shape;
    const bool centreChanged = !(c.center == r.center);
    if (kindChanged) {
        Detach(r);
        r.isTrigger = trigger;
        r.desc = desc;
        r.scale = scale;
        r.center = c.center;
        r.layer = layer;
        BuildShape(r);
        Attach(r, owner);
        return;
    }
    if (shapeChanged) {
        r.desc = desc;
        r.scale = scale;
        BuildShape(r);
        if (r.object) {
            if (r.shape) {
                r.object->setCollisionShape(r.shape.get());
                world.getPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(), &dispatcher);
                world.updateSingleAabb(r.object.get());
            } else {
                RemoveObject(r);
            }
        } else if (r.body == nullptr) {
            AddObject(r);
        }
        if (r.body != nullptr && !r.isTrigger) r.body->shapeDirty = true;
    }
    r.center = c.center;
    if (layer != r.layer) {
        r.layer = layer;
        if (r.object) Readd(*r.object, false);
    }
    if (r.body != nullptr) {
        if (poseKnown && !centreChanged) return;
        const btTransform local = PoseInBodyEntity(r, *r.body);
        if (!(local.getOrigin() == r.local.getOrigin()) || !(local.getBasis() == r.local.getBasis())) {
            r.local = local;
            if (!r.isTrigger) r.body->shapeDirty = true;
        }
    } else if (r.object && (moved || centreChanged)) {
        r.object->setWorldTransform(StaticPose(r));
        world.updateSingleAabb(r.object.get());
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    b.shapeDirty = false;
    btRigidBody& body = *b.body;
    const Transform& t = b.rb->transform();
    // Keep the entity where it is: the body frame moves with the centre of mass.
    const btTransform entityFrame = body.isInWorld()
                                        ? body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com))
                                        : EntityFrame(t);
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderRec* r : b.solids) {
        const float v = std::max(r->volume, 1e-9f);
        totalVolume += v;
        weighted += r->local.getOrigin() * v;
    }
    if (b.rb->customCenterOfMass_) b.com = Vector3::Scale(t.lossyScale(), b.rb->centerOfMass_);
    else b.com = totalVolume > 0.0f ? FromBt(weighted / totalVolume) : Vector3::zero();
    const btTransform toBody(btQuaternion::getIdentity(), -ToBt(b.com));

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    if (b.compound) retiredShapes.push_back(std::move(b.compound));
    if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        inertia.setValue(0.1f, 0.1f, 0.1f);  // a 1 kg ball of 0.5 m radius
    } else {
        const bool single = b.solids.size() == 1;
        const btTransform childPose = toBody * b.solids[0]->local;
        if (single && childPose.getOrigin().length2() < 1e-12f &&
            childPose.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f) {
            shape = b.solids[0]->shape.get();
            b.solids[0]->shape->calculateLocalInertia(1.0f, inertia);
        } else {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            for (ColliderRec* r : b.solids) {
                const btTransform pose = toBody * r->local;
                b.compound->addChildShape(pose, r->shape.get());
                const float share = std::max(r->volume, 1e-9f) / totalVolume;
                btVector3 local(0, 0, 0);
                r->shape->calculateLocalInertia(share, local);
                const btMatrix3x3& rot = pose.getBasis();
                const btMatrix3x3 rotated = rot.scaled(local) * rot.transpose();
                const btVector3 d = pose.getOrigin();
                inertia += btVector3(rotated[0][0], rotated[1][1], rotated[2][2]) +
                           share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                             d.x() * d.x() + d.y() * d.y());
            }
            shape = b.compound.get();
        }
    }
    b.unitInertia = inertia;
    const bool wasInWorld = body.isInWorld();
    body.setCollisionShape(shape);
    body.setWorldTransform(entityFrame * btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.mass = -1.0f;  // mass properties are applied by SyncBody
    if (wasInWorld) {
        world.getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(&body);
    } else {
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        world.updateSingleAabb(&body);
    }
    body.activate(true);
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b, bool full) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.shapeDirty) RebuildBody(b);
    if (full || b.mass < 0.0f) {
        if (!(rb.mass > 0.0f) || !std::isfinite(rb.mass)) {
            const float fixed = std::isfinite(rb.mass) || b.mass <= 0.0f ? Rigidbody::kMinMass : b.mass;
            Log::Warn("Physics: rigid body '" + rb.name() + "' mass " + std::to_string(rb.mass) +
                      " is not positive; using " + std::to_string(fixed));
            rb.mass = fixed;
        }
        if (!(rb.drag >= 0.0f)) {
            Log::Warn("Physics: rigid body '" + rb.name() + "' drag is negative or NaN; using 0");
            rb.drag = 0.0f;
        }
        if (!(rb.angularDrag >= 0.0f)) {
            Log::Warn("Physics: rigid body '" + rb.name() + "' angular drag is negative or NaN; using 0");
            rb.angularDrag = 0.0f;
        }
        const bool kinematicChanged = rb.isKinematic != b.kinematic;
        if (rb.mass != b.mass || kinematicChanged) {
            b.kinematic = rb.isKinematic;
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kinematicChanged && body.isInWorld()) world.removeRigidBody(&body);
            body.setCollisionFlags(flags);
            if (b.kinematic) {
                body.setMassProps(0.0f, btVector3(0, 0, 0));
                // Zero mass marks a body static; a static body would never get a kinematic velocity.
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
                body.setActivationState(DISABLE_DEACTIVATION);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            } else {
                body.setMassProps(rb.mass, b.unitInertia * rb.mass);
                if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
            }
            body.updateInertiaTensor();
            if (kinematicChanged) {
                body.setInterpolationWorldTransform(body.getWorldTransform());
                world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                world.updateSingleAabb(&body);
            }
            b.mass = rb.mass;
            b.gravity = !rb.useGravity;  // forces the gravity refresh below
        }
        if (rb.useGravity != b.gravity || !(Settings().gravity == gravity)) {
            b.gravity = rb.useGravity;
            body.setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(b.gravity ? ToBt(Settings().gravity) : btVector3(0, 0, 0));
        }
        if (rb.constraints != b.constraints) {
            b.constraints = rb.constraints;
            const RigidbodyConstraints c = rb.constraints;
            const btVector3 lin(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
            const btVector3 ang(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
            body.setLinearFactor(lin);
            body.setAngularFactor(ang);
            body.setLinearVelocity(body.getLinearVelocity() * lin);
            body.setAngularVelocity(body.getAngularVelocity() * ang);
        }
        const int layer = rb.entity().layer();
        if (layer != b.layer) {
            b.layer = layer;
            Readd(body, true);
        }
    }
    const Transform& t = rb.transform();
    const std::uint64_t stamp = t.changeStamp();
    if (stamp != b.stamp) {
        b.stamp = stamp;
        const btTransform pose = EntityFrame(t) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
        if (!Finite(pose)) {
            if (!b.warnedPose) {
                b.warnedPose = true;
                Log::Warn("Physics: rigid body '" + rb.name() + "' was given a non-finite position or rotation; "
                          "kept the last good one");
            }
        } else {
            b.warnedPose = false;
            body.setWorldTransform(pose);
            if (!b.kinematic) body.setInterpolationWorldTransform(pose);
            world.updateSingleAabb(&body);
            body.activate(true);
            PlaceTriggers(b);
        }
    }
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRec& b) {
    if (b.triggers.empty()) return;
    const btTransform entityFrame =
        b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
    for (ColliderRec* r : b.triggers) {
        if (!r->object) continue;
        r->object->setWorldTransform(entityFrame * r->local);
        world.updateSingleAabb(r->object.get());
    }
}

void PhysicsWorld::Impl::SyncAll(bool full) {
    if (!full && !dirty && Transform::LatestChangeStamp() == syncedStamp) return;
    if (Settings().revision != settingsRevision) {
        const bool first = settingsRevision == ~0u;
        settingsRevision = Settings().revision;
        if (!first) RefilterAll();
    }
    // Bodies first: colliders resolve their owner among the registered ones.
    for (auto& r : colliders) SyncCollider(*r, full);
    ownersDirty = false;
    for (auto& b : bodies) SyncBody(*b, full);
    gravity = Settings().gravity;
    world.setGravity(ToBt(gravity));
    dirty = false;
    syncedStamp = Transform::LatestChangeStamp();
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic || !body.isInWorld()) continue;
        if (!body.isActive()) continue;
        const btTransform entityFrame = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(FromBt(entityFrame.getOrigin()), FromBt(entityFrame.getRotation()));
        b.stamp = t.changeStamp();
        for (ColliderRec* r : b.solids) r->stamp = r->collider->transform().changeStamp();
        for (ColliderRec* r : b.triggers) r->stamp = r->collider->transform().changeStamp();
        PlaceTriggers(b);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncAll(true);
    touches.clear();
    for (auto& b : bodies) b->preStepVelocity = b->body->getLinearVelocity();
    world.stepSimulation(dt, 0);
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic || !body.isActive()) continue;
        const float lin = std::max(0.0f, 1.0f - b.rb->drag * dt);
        const float ang = std::max(0.0f, 1.0f - b.rb->angularDrag * dt);
        if (lin != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * lin);
        if (ang != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * ang);
    }
    // Kinematic bodies keep the pose they were given; only the dynamic ones move their entities.
    WriteBack();
    syncedStamp = Transform::LatestChangeStamp();
    ++steps;
    Collect();
    Deliver();
    // Nothing refers to these any more: pairs naming them were ended and bodies rebuilt.
    if (!delivering) {
        deadColliders.clear();
        deadBodies.clear();
        retiredShapes.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Trigger and collision pairs

// Trigger pairs are settled here, during the step, by an overlap test; everything else (and a
// trigger against a mesh) gets Bullet's contacts.
bool PhysicsWorld::Impl::TestTriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) return false;
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    if (!(s0->isConvex() || s0->isCompound()) || !(s1->isConvex() || s1->isCompound())) return false;
    bool convex = true;
    ForEachConvex(o0, [&](const btConvexShape* a, const btTransform& ta, int ia) {
        convex = ForEachConvex(o1, [&](const btConvexShape* b, const btTransform& tb, int ib) {
            if (!PiecesOverlap(a, ta, b, tb)) return;
            ColliderRec* ra = ResolveRec(o0, ia);
            ColliderRec* rb = ResolveRec(o1, ib);
            if (ra != nullptr && rb != nullptr) AddTouch(ra, rb, ContactPoint{}, 0.0f);
        }) && convex;
    });
    return convex;
}

void PhysicsWorld::Impl::AddTouch(ColliderRec* ra, ColliderRec* rb, const ContactPoint& p, float impulse) {
    if (ra == rb || !ra->alive || !rb->alive) return;
    Touch t;
    t.p = p;
    // Bullet's normal points from body1 towards body0; store it towards the lower id.
    if (ra->id > rb->id) {
        std::swap(ra, rb);
        t.p.normal = -t.p.normal;
    }
    t.key = (static_cast<std::uint64_t>(ra->id) << 32) | rb->id;
    t.order = static_cast<std::uint32_t>(touches.size());
    t.a = ra;
    t.b = rb;
    t.impulse = impulse;
    touches.push_back(t);
}

void PhysicsWorld::Impl::Collect() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRec* ra = ResolveRec(m->getBody0(), p.m_index0);
            ColliderRec* rb = ResolveRec(m->getBody1(), p.m_index1);
            if (ra == nullptr || rb == nullptr) continue;
            const bool trigger = ra->isTrigger || rb->isTrigger;
            const float dist = p.getDistance();
            if (trigger ? dist > 0.0f : dist > kTouchDistance) continue;
            ContactPoint cp;
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(p.m_normalWorldOnB);
            cp.separation = dist;
            AddTouch(ra, rb, cp, trigger ? 0.0f : p.getAppliedImpulse());
        }
    }
    // A total order: std::stable_sort would allocate a buffer every step.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

    points.clear();
    nextPairs.clear();
    size_t old = 0;
    auto carryOld = [this](PairState& p) {
        if (p.dead || !p.entered) return;
        p.touching = false;
        p.pointCount = 0;
        nextPairs.push_back(p);
    };
    for (size_t i = 0; i < touches.size();) {
        size_t j = i;
        while (j < touches.size() && touches[j].key == touches[i].key) ++j;
        const Touch& first = touches[i];
        while (old < pairs.size() && pairs[old].key < first.key) carryOld(pairs[old++]);
        PairState p;
        if (old < pairs.size() && pairs[old].key == first.key) {
            p = pairs[old++];
            if (p.dead) p.entered = false;
            p.dead = false;
        }
        p.key = first.key;
        p.a = first.a;
        p.b = first.b;
        p.trigger = first.a->isTrigger || first.b->isTrigger;
        p.touching = true;
        p.pointOffset = static_cast<std::uint32_t>(points.size());
        p.pointCount = p.trigger ? 0 : static_cast<std::uint32_t>(j - i);
        p.impulseOnA = Vector3::zero();
        if (!p.trigger) {
            for (size_t k = i; k < j; ++k) {
                points.push_back(touches[k].p);
                p.impulseOnA = p.impulseOnA + touches[k].p.normal * touches[k].impulse;
            }
            for (size_t k = i; k < j; ++k) {
                ContactPoint flipped = touches[k].p;
                flipped.normal = -flipped.normal;
                points.push_back(flipped);
            }
        }
        nextPairs.push_back(p);
        i = j;
    }
    while (old < pairs.size()) carryOld(pairs[old++]);
    pairs.swap(nextPairs);
}

void PhysicsWorld::Impl::DeliverSide(ColliderRec* self, ColliderRec* other, PairState& p, bool sideA, int kind) {
    Collider* selfCollider = self->collider;
    Collider* otherCollider = other->collider;
    Entity* targets[2] = {&selfCollider->entity(), nullptr};
    if (self->body != nullptr && self->body->alive && &self->body->rb->entity() != targets[0])
        targets[1] = &self->body->rb->entity();
    Contact contact;
    if (!p.trigger) {
        contact.collider = otherCollider;
        contact.rigidbody = other->body != nullptr && other->body->alive ? other->body->rb : nullptr;
        contact.thisCollider = selfCollider;
        if (kind != kExit) {
            const btVector3 vs = self->body != nullptr ? self->body->preStepVelocity : btVector3(0, 0, 0);
            const btVector3 vo = other->body != nullptr ? other->body->preStepVelocity : btVector3(0, 0, 0);
            contact.relativeVelocity = FromBt(vs - vo);
            contact.impulse = sideA ? p.impulseOnA : -p.impulseOnA;
            const size_t offset = p.pointOffset + (sideA ? 0u : p.pointCount);
            contact.points = std::span<const ContactPoint>(points.data() + offset, p.pointCount);
        }
    }
    for (Entity* e : targets) {
        if (e == nullptr) continue;
        const auto& list = e->components();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* comp = list[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            if (p.trigger) {
                if (kind == kEnter) comp->OnTriggerEnter(*otherCollider);
                else if (kind == kStay) comp->OnTriggerStay(*otherCollider);
                else comp->OnTriggerExit(*otherCollider);
            } else {
                if (kind == kEnter) comp->OnCollisionEnter(contact);
                else if (kind == kStay) comp->OnCollisionStay(contact);
                else comp->OnCollisionExit(contact);
            }
            // A callback may have taken either collider out; exit for it was delivered then.
            if (kind != kExit && (!self->alive || !other->alive)) return;
        }
    }
}

void PhysicsWorld::Impl::DeliverPair(PairState& p, int kind) {
    ColliderRec* a = p.a;
    ColliderRec* b = p.b;
    DeliverSide(a, b, p, true, kind);
    if (kind != kExit && (!a->alive || !b->alive)) return;
    DeliverSide(b, a, p, false, kind);
}

void PhysicsWorld::Impl::Deliver() {
    delivering = true;
    const size_t count = pairs.size();
    for (size_t i = 0; i < count; ++i) {
        PairState& p = pairs[i];
        if (p.dead || !p.a->alive || !p.b->alive) continue;
        if (p.touching) {
            const int kind = p.entered ? kStay : kEnter;
            p.entered = true;
            DeliverPair(pairs[i], kind);
        } else {
            p.dead = true;
            DeliverPair(pairs[i], kExit);
        }
    }
    delivering = false;
    std::erase_if(pairs, [](const PairState& p) { return p.dead || !p.touching; });
}

void PhysicsWorld::Impl::EndPairsOf(ColliderRec& r) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        PairState& p = pairs[i];
        if (p.dead || (p.a != &r && p.b != &r)) continue;
        p.dead = true;
        if (!p.entered) continue;
        PairState copy = p;
        copy.pointCount = 0;
        DeliverPair(copy, kExit);
    }
}

ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
    return ResolveRec(o, childIndex);
}

Bounds PhysicsWorld::Impl::BoundsOf(const ColliderRec& r) const {
    btTransform pose;
    if (r.object) pose = r.object->getWorldTransform();
    else if (r.body != nullptr && r.shape)
        pose = r.body->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(r.body->com)) * r.local;
    else {
        const Vector3 p = r.collider->transform().position();
        return {p, p};
    }
    if (!r.shape) {
        const Vector3 p = FromBt(pose.getOrigin());
        return {p, p};
    }
    btVector3 mn;
    btVector3 mx;
    r.shape->getAabb(pose, mn, mx);
    return {FromBt(mn), FromBt(mx)};
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() { return Scene::Current().System<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float fixedDelta) {
    if (!(fixedDelta > 0.0f) || !std::isfinite(fixedDelta)) return;
    impl_->Step(fixedDelta);
}

void PhysicsWorld::Sync() { impl_->SyncAll(false); }
void PhysicsWorld::MarkDirty() { impl_->dirty = true; }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
std::uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

void PhysicsWorld::Register(Collider& c) {
    if (c.record_ != nullptr) return;
    if (c.id_ == 0) c.id_ = g_nextColliderId++;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = c.id_;
    c.record_ = rec.get();
    c.world_ = this;
    impl_->colliders.push_back(std::move(rec));
    impl_->dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    auto* rec = static_cast<ColliderRec*>(c.record_);
    if (rec == nullptr) return;
    c.record_ = nullptr;
    c.world_ = nullptr;
    rec->alive = false;
    impl_->Detach(*rec);
    auto& list = impl_->colliders;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != rec) continue;
        impl_->deadColliders.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    impl_->dirty = true;
    impl_->EndPairsOf(*rec);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.record_ != nullptr) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    if (!rec->empty) rec->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rec->empty.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinearSpeed;
    info.m_angularSleepingThreshold = kSleepAngularSpeed;
    info.m_friction = 0.6f;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->tag = ObjectTag{rec.get(), nullptr};
    rec->body->setUserPointer(&rec->tag);
    rec->body->setLinearVelocity(ToBt(rb.velocity_));
    rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rec->layer = rb.entity().layer();
    rb.record_ = rec.get();
    rb.world_ = this;
    impl_->bodies.push_back(std::move(rec));
    impl_->dirty = true;
    impl_->ownersDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    auto* rec = static_cast<BodyRec*>(rb.record_);
    if (rec == nullptr) return;
    rb.velocity_ = FromBt(rec->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    rec->alive = false;
    const std::vector<ColliderRec*> owned = [&] {
        std::vector<ColliderRec*> all = rec->solids;
        all.insert(all.end(), rec->triggers.begin(), rec->triggers.end());
        return all;
    }();
    for (ColliderRec* r : owned) {
        impl_->Detach(*r);
        r->attached = false;
    }
    if (rec->body->isInWorld()) impl_->world.removeRigidBody(rec->body.get());
    auto& list = impl_->bodies;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != rec) continue;
        impl_->deadBodies.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    impl_->dirty = true;
    impl_->ownersDirty = true;
}

}  // namespace vl
