// Mirroring the scene into Bullet: shapes built from collider descriptions, static objects, rigid
// bodies as compounds of their solid colliders, and dynamic bodies' poses written back to the scene.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

// Keeps Bullet's world in line with the scene and carries simulated motion back. In SyncAll,
// colliders find their owner and become either world objects (scenery and triggers) or parts of a
// body; bodies then rebuild shape and mass, and joints follow. WriteBack copies the poses of awake
// dynamic bodies to their transforms. Change stamps tie the two directions together: a stamp that
// differs from the recorded one means a move by the scene, so WriteBack records the stamps of what
// it writes. A body's Bullet frame sits at its centre of mass, offset by com from the entity's
// frame.
constexpr float kMinExtent = 0.0001f;       // metres; smaller shapes are clamped to this
constexpr float kMaxMargin = 0.04f;         // metres; Bullet's default convex margin
// metres around a moving sensor's or kinematic body's broadphase bounds: a walk or an animation moves
// it a few centimetres a step, and each refresh of the tree means a search for new pairs.
constexpr float kMovingPad = 0.3f;
constexpr float kMovingPadPerSize = 0.1f;  // and a tenth of its size more: a big sensor's turn sweeps far

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.w());
}

}  // namespace

// Walks up from the collider's own entity, so the nearest registered, living body wins; null means
// scenery. A body that is not registered yet is passed over, and one further up may take the
// collider.
BodyRec* PhysicsWorld::Impl::ResolveOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        for (const auto& comp : t->entity().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb != nullptr && rb->record_ != nullptr && !rb->IsDestroyed()) return static_cast<BodyRec*>(rb->record_);
        }
    }
    return nullptr;
}

// Scale is left out because Bullet transforms are rigid; it goes into shape sizes and centre
// offsets instead.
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
    // Each level scales, turns and shifts the centre into its parent's space, stopping short of
    // the body, whose scale alone is applied afterwards. A child at x = 1 with scale 2 and centre
    // x = 0.5 gives 2; under a body of scale 3 the result is 6. For a collider on the body's own
    // entity the loop does not run.
    for (const Transform* t = &r.collider->transform(); t != nullptr && t != bodyT; t = t->parent()) {
        pos = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pos);
        rot = t->localRotation() * rot;
    }
    pos = Vector3::Scale(bodyT->lossyScale(), pos);
    return btTransform(ToBt(rot.normalized()), ToBt(pos));
}

// Builds a new shape from desc and scale, and leaves r.shape null when a mesh has no triangles.
// The volume is set along with it, as RebuildBody shares out mass by volume.
bool PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
    const ShapeDesc& d = r.desc;
    // Primitives are symmetric, so a mirrored scale only needs its size; meshes use the signed
    // scale below.
    const Vector3 s{std::fabs(r.scale.x), std::fabs(r.scale.y), std::fabs(r.scale.z)};
    bool clamped = false;
    auto clampExtent = [&clamped](float v) {
        // The negated test also catches NaN, which fails every ordered comparison.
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
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 under scale
            // (1, 2, 1) becomes 1.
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
            // Height includes both caps while Bullet wants only the straight part. Radius 0.5 and
            // height 2 leave a cylinder of 1 and a volume of about 1.309; a height below the
            // diameter leaves 0, which is a sphere.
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
            // The triangle shape refers to this data without copying it, so the record holds both.
            r.mesh = std::move(mesh);
            // Meshes never join a body's solids, so no mass is drawn from this.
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

void PhysicsWorld::Impl::KeepFilterInfo(ColliderRec& r) {
    if (!r.object) return;
    PairFilterInfo{r.body != nullptr ? r.body->id : 0, r.isTrigger, r.body != nullptr && !r.body->kinematic,
                   r.layer}
        .WriteTo(*r.object);
}

void PhysicsWorld::Impl::KeepFilterInfo(BodyRec& b) {
    if (b.body) PairFilterInfo{b.id, false, !b.kinematic, b.layer}.WriteTo(*b.body);
    // A trigger's entry repeats whether its body is dynamic, so it goes out of date together with
    // the body's.
    for (ColliderRec* r : b.triggers) KeepFilterInfo(*r);
}

// Gives a collider its own Bullet object: scenery, or a trigger carried by a body. Solids of a
// body go through RebuildBody instead, and a collider without a shape gets no object.
void PhysicsWorld::Impl::AddObject(ColliderRec& r) {
    if (!r.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r.shape.get());
    // Bullet keeps the address of this tag, so the record must stay in place while the object
    // lives.
    r.tag = ObjectTag{nullptr, &r};
    o->setUserPointer(&r.tag);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.body != nullptr) {
        // A carried trigger is moved by PlaceTriggers, not by the solver, and must not fall asleep
        // while its body moves.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(r.body->body->getWorldTransform() *
                             btTransform(btQuaternion::getIdentity(), -ToBt(r.body->com)) * r.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);
        o->setWorldTransform(StaticPose(r));
        ++staticObjects;
        ++staticsSinceStep;
    }
    o->setCollisionFlags(flags);
    o->setFriction(r.material.dynamicFriction);
    o->setRestitution(r.material.bounciness);
    r.object = std::move(o);
    // Before the object is added, because GroupOf reads what this writes.
    KeepFilterInfo(r);
    world.addCollisionObject(r.object.get(), PairFilterInfo::GroupOf(*r.object),
                             btBroadphaseProxy::AllFilter);
    // Adding leaves the bounds unpadded; a ray along a face would then be culled before the narrowphase.
    world.updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::RemoveObject(ColliderRec& r) {
    if (!r.object) return;
    if (r.object->isStaticObject() && staticObjects > 0) --staticObjects;
    world.removeCollisionObject(r.object.get());
    r.object.reset();
}

// Bullet settles a proxy's group when the object enters the world and keeps the pairs already
// found, so a changed filter is applied by leaving and entering again. A body not yet in the world
// is skipped.
void PhysicsWorld::Impl::Readd(btCollisionObject& o, bool isBody) {
    if (isBody) {
        auto& body = static_cast<btRigidBody&>(o);
        if (!body.isInWorld()) return;
        world.removeRigidBody(&body);
        world.addRigidBody(&body, PairFilterInfo::GroupOf(body), btBroadphaseProxy::AllFilter);
    } else {
        world.removeCollisionObject(&o);
        world.addCollisionObject(&o, PairFilterInfo::GroupOf(o), btBroadphaseProxy::AllFilter);
    }
    world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::RefilterAll() {
    for (auto& r : colliders)
        if (r && r->object) Readd(*r->object, false);
    for (auto& b : bodies)
        if (b->body) Readd(*b->body, true);
}

void PhysicsWorld::Impl::Detach(ColliderRec& r) {
    if (r.body != nullptr) {
        std::erase(r.body->solids, &r);
        std::erase(r.body->triggers, &r);
        std::erase(r.body->ignoredMeshes, &r);
        // Only a solid contributes to the body's shape, so losing a trigger or an ignored mesh
        // costs no rebuild.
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
        owner->ignoredMeshes.push_back(&r);
        Log::Warn("Physics: mesh collider on '" + r.collider->name() +
                  "' belongs to a rigid body; meshes are static only, ignored");
    } else {
        // Kept in id order, so the compound's children and the floating-point sums over them do
        // not depend on the order of attaching.
        auto it = std::lower_bound(owner->solids.begin(), owner->solids.end(), &r,
                                   [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
        owner->solids.insert(it, &r);
        owner->shapeDirty = true;
    }
}

// Brings one collider up to date and tells SyncAll whether anything changed. A call that is not
// full looks no further when transform, owner and attachment are unchanged, so an edit to size or
// layer alone waits for a full one.
bool PhysicsWorld::Impl::SyncCollider(ColliderRec& r, bool full) {
    Collider& c = *r.collider;
    const Transform& t = *r.transform;
    const std::uint64_t stamp = t.changeStamp();
    const bool moved = stamp != r.stamp;
    if (!moved && !full && r.attached && !ownersDirty && !r.ownerStale) return false;
    r.stamp = stamp;

    // An unchanged stamp on a good, placed collider: its transform needs no fresh reads.
    const bool poseKnown = !moved && r.attached && !r.warnedPose;
    // A move alone never changes which body carries a collider; a new parent at or above it or a body
    // joining above it (ownerStale) does. One that leaves takes its colliders off (not attached).
    const bool rehomed = t.hierarchyStamp() != r.hierarchyStamp || r.ownerStale;
    r.hierarchyStamp = t.hierarchyStamp();
    r.ownerStale = false;
    BodyRec* owner = (ownersDirty || !r.attached || rehomed) ? ResolveOwner(c) : r.body;
    // A collider its body carries is placed by its pose in the body alone, so that pose is what must be
    // finite (the body checks its own); scenery and a collider changing hands need their world pose.
    const bool carried = owner != nullptr && owner == r.body && r.attached;
    // Starts as the stored pose so that it still holds when poseKnown skips the calculation.
    btTransform carriedPose = r.local;
    bool finite = IsFinite(c.center);
    if (finite && !poseKnown) {
        if (carried) {
            carriedPose = PoseInBodyEntity(r, *owner);
            finite = Finite(carriedPose) && IsFinite(t.lossyScale());
        } else {
            finite = IsFinite(t.position()) && IsFinite(t.rotation()) && IsFinite(t.lossyScale());
        }
    }
    if (!finite) {
        if (!r.warnedPose) {
            r.warnedPose = true;
            Log::Warn("Physics: collider on '" + c.name() + "' has a non-finite position, rotation, scale or "
                      "centre; left where it was");
        }
        return false;
    }
    r.warnedPose = false;

    ShapeDesc desc = c.Describe();
    const bool trigger = c.isTrigger;
    const Vector3 scale = poseKnown ? r.scale : t.lossyScale();
    const int layer = c.entity().layer();
    const bool materialChanged = !(c.material == r.material);
    r.material = c.material;

    const bool kindChanged = trigger != r.isTrigger || owner != r.body || !r.attached;
    const bool shapeChanged = !(desc == r.desc) || !(scale == r.scale) || !r.shape;
    const bool centreChanged = !(c.center == r.center);
    if (kindChanged) {
        // Detach must see the old trigger flag and owner to clear the right lists and mark the old
        // body's shape dirty, so the new values are stored after it. The shape has to exist before
        // Attach, which may put it in the world.
        Detach(r);
        r.isTrigger = trigger;
        r.desc = desc;
        r.scale = scale;
        r.center = c.center;
        r.layer = layer;
        BuildShape(r);
        Attach(r, owner);
        return true;
    }
    if (shapeChanged) {
        r.desc = desc;
        r.scale = scale;
        BuildShape(r);
        if (r.object) {
            if (r.shape) {
                r.object->setCollisionShape(r.shape.get());
                // Cached pair algorithms were made for the old shape, so they are dropped and made
                // afresh for the new one.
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
    const bool layerChanged = layer != r.layer;
    if (layerChanged) {
        r.layer = layer;
        KeepFilterInfo(r);
        if (r.object) Readd(*r.object, false);
    }
    const bool changed = moved || shapeChanged || centreChanged || layerChanged || materialChanged;
    if (r.body != nullptr) {
        if (poseKnown && !centreChanged) return changed;
        const btTransform local = centreChanged ? PoseInBodyEntity(r, *r.body) : carriedPose;
        // Exact comparison works because the pose comes from local values: moving the whole body
        // gives the same numbers and no rebuild follows.
        if (!(local.getOrigin() == r.local.getOrigin()) || !(local.getBasis() == r.local.getBasis())) {
            r.local = local;
            if (!r.isTrigger) r.body->shapeDirty = true;
        }
    } else if (r.object && (moved || centreChanged)) {
        r.object->setWorldTransform(StaticPose(r));
        world.updateSingleAabb(r.object.get());
    }
    return changed;
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    b.shapeDirty = false;
    TakeOutJointsOf(b);  // the body frame moves with the centre of mass; remade after the bodies
    btRigidBody& body = *b.body;
    const Transform& t = b.rb->transform();
    // Keep the entity where it is: the body frame moves with the centre of mass.
    const btTransform entityFrame = body.isInWorld()
                                        ? body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com))
                                        : EntityFrame(t);
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderRec* r : b.solids) {
        // The floor keeps the total above zero, so the divisions below hold for tiny shapes.
        const float v = std::max(r->volume, 1e-9f);
        totalVolume += v;
        // Weighting by volume treats the solids as equally dense: volume 1 at x = 0 and volume 3
        // at x = 2 put the centre at x = 1.5.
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
        // One solid that is centred on the mass and not turned can serve as the body's shape
        // itself; any offset or turn needs the compound to hold its pose.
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
                // Inertia is worked out for a total of 1 kg, each solid taking its share by
                // volume.
                const float share = std::max(r->volume, 1e-9f) / totalVolume;
                btVector3 local(0, 0, 0);
                r->shape->calculateLocalInertia(share, local);
                const btMatrix3x3& rot = pose.getBasis();
                // Turns the solid's own inertia into the body's axes (R times the diagonal times R
                // transposed); only the diagonal is kept, as that is what Bullet takes.
                const btMatrix3x3 rotated = rot.scaled(local) * rot.transpose();
                const btVector3 d = pose.getOrigin();
                // The second part is the parallel axis rule: a share of 0.25 lying 2 m out along x
                // adds 0 about x and 1 about y and z.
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
    // Uses the entity frame from before with the new com, so a shifted centre of mass does not
    // shift the entity.
    body.setWorldTransform(entityFrame * btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
    // Bullet reads a kinematic body's velocity from the gap between this pose and the current one,
    // so a change of frame must not leave a gap.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.mass = -1.0f;  // mass properties are applied by SyncBody
    if (wasInWorld) {
        world.getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(&body);
    } else {
        world.addRigidBody(&body, PairFilterInfo::GroupOf(body), btBroadphaseProxy::AllFilter);
        world.updateSingleAabb(&body);
    }
    body.activate(true);
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b, bool full) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.shapeDirty) RebuildBody(b);
    // A rebuilt shape has set the mass to -1, which lets its new inertia through even when the
    // sync is not a full one.
    if (full || b.mass < 0.0f) {
        if (!(rb.mass > 0.0f) || !std::isfinite(rb.mass)) {
            // A NaN or infinite mass falls back to the last good one if there is one: after 5 kg,
            // NaN gives 5, but -3 gives kMinMass. It is written back to the component, so the
            // warning is not repeated each sync.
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
            KeepFilterInfo(b);
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet files a body by its flags on entry, so it is out of the world while its kind
            // changes and returns below.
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
                // unitInertia is for 1 kg, so it grows with mass: (0.1, 0.1, 0.1) becomes (1, 1,
                // 1) at 10 kg.
                body.setMassProps(rb.mass, b.unitInertia * rb.mass);
                // activate cannot leave DISABLE_DEACTIVATION, so a body that was kinematic would
                // never sleep again without the forced state.
                if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
                // The velocities a kinematic body's moves implied stay with it, and Bullet integrates them
                // unfiltered: a body turned while kinematic would spin on through its frozen axes.
                body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
                body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
            }
            body.updateInertiaTensor();
            if (kinematicChanged) {
                body.setInterpolationWorldTransform(body.getWorldTransform());
                world.addRigidBody(&body, PairFilterInfo::GroupOf(body), btBroadphaseProxy::AllFilter);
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
            // The factors act on later pushes, not on velocity already there, so the frozen part
            // is removed by hand.
            body.setLinearVelocity(body.getLinearVelocity() * lin);
            body.setAngularVelocity(body.getAngularVelocity() * ang);
        }
        const int layer = rb.entity().layer();
        if (layer != b.layer) {
            b.layer = layer;
            KeepFilterInfo(b);
            Readd(body, true);
        }
    }
    const Transform& t = rb.transform();
    const std::uint64_t stamp = t.changeStamp();
    // A differing stamp means the scene moved the body, since WriteBack records the stamp of its
    // own writes.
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
            // A dynamic body jumps to the new pose. For a kinematic one the old interpolation pose
            // is left, as Bullet takes its velocity from the difference.
            if (!b.kinematic) body.setInterpolationWorldTransform(pose);
            if (b.kinematic) UpdateMovingAabb(body);
            else world.updateSingleAabb(&body);
            body.activate(true);
            PlaceTriggers(b);
        }
    }
}

// Triggers are separate objects that Bullet does not carry along, so code that moves the body's
// entity frame calls this after it.
void PhysicsWorld::Impl::PlaceTriggers(BodyRec& b) {
    if (b.triggers.empty()) return;
    const btTransform entityFrame =
        b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
    for (ColliderRec* r : b.triggers) {
        if (!r->object) continue;
        r->object->setWorldTransform(entityFrame * r->local);
        UpdateMovingAabb(*r->object);
    }
}

// The tree keeps padded bounds for objects the game moves: while the exact bounds stay inside them
// nothing changes in the broadphase (queries and pairs are settled on the exact shapes), and once they
// leave, the new bounds are padded again.
void PhysicsWorld::Impl::UpdateMovingAabb(btCollisionObject& o) {
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    if (proxy == nullptr || proxy->leaf == nullptr) {
        world.updateSingleAabb(&o);
        return;
    }
    btVector3 mn;
    btVector3 mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    mn -= threshold;
    mx += threshold;
    // Limits the diagonal to 1e6 m, as 1e12 is its square, and the negated form sends NaN bounds
    // the same way.
    if (!((mx - mn).length2() < btScalar(1e12))) {
        world.updateSingleAabb(&o);  // Bullet's own handling of a runaway object
        return;
    }
    if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(mn, mx))) return;
    const btScalar size = (mx - mn).length();
    // For a 2 m diagonal the margin is 0.3 + 0.2 = 0.5 m on every side.
    const btScalar margin = kMovingPad + kMovingPadPerSize * size;
    const btVector3 pad(margin, margin, margin);
    broadphase.setAabb(proxy, mn - pad, mx + pad, &dispatcher);
}

void PhysicsWorld::Impl::SyncAll(bool full, bool resting) {
    // The latest stamp covers all transforms, so a quiet scene costs one comparison.
    if (!full && !dirty && Transform::LatestChangeStamp() == syncedStamp) return;
    CompactColliders();
    if (Settings().revision != settingsRevision) {
        const bool first = settingsRevision == ~0u;
        settingsRevision = Settings().revision;
        if (!first) RefilterAll();
    }
    WakeMoved();
    if (full) PollResting(resting);
    // Bodies first: colliders resolve their owner among the registered ones.
    for (ColliderRec* r : active) r->quietSyncs = SyncCollider(*r, full) ? 0 : r->quietSyncs + 1;
    // Cleared only after the loop, as each collider in it has to look up its owner again.
    ownersDirty = false;
    RestQuietOnes(!full);
    if (full) RebuildTreesAfterLoad();  // at a step: queries while a level is laid out never pay for it
    for (auto& b : bodies) SyncBody(*b, full);
    // Joints need the bodies' final com, and RebuildBody may have taken some of them out.
    SyncJoints();
    // Updated after the bodies, because SyncBody compares the settings with the old value to
    // notice a change.
    gravity = Settings().gravity;
    // Bullet hands the world's gravity to every awake body at each call; the walk is needed only when
    // it changes, and then asleep ones get it too, as a later call would have given them on waking.
    if (!(gravity == worldGravity)) {
        worldGravity = gravity;
        world.setGravity(ToBt(gravity));
        for (auto& b : bodies)
            if (!b->kinematic && b->gravity && b->body->isInWorld()) b->body->setGravity(ToBt(gravity));
    }
    // Also drops the mark TakeOutJoint may have set during this sync; SyncJoints has already dealt
    // with those joints.
    dirty = false;
    syncedStamp = Transform::LatestChangeStamp();
}

// A body's pose is written as a world pose, which drags its child bodies along: parents go first so
// each child is written last, where its own body is.
void PhysicsWorld::Impl::OrderWriteBack() {
    // Depths change only with a new parent somewhere, places only with a body coming or going.
    if (!writeOrderStale && writeOrder.size() == bodies.size() &&
        parentChangesOrdered == Transform::LatestParentChange())
        return;
    parentChangesOrdered = Transform::LatestParentChange();
    // A stale list may hold bodies that are gone, so it counts as unordered and the check below
    // never reads through it.
    bool ordered = !writeOrderStale && writeOrder.size() == bodies.size();
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRec& b = *bodies[i];
        b.order = static_cast<std::uint32_t>(i);
        b.depth = 0;
        // Counts every ancestor, with or without a body: a root has 0, and a body two levels down
        // has 2.
        for (const Transform* t = b.rb->transform().parent(); t != nullptr; t = t->parent()) ++b.depth;
    }
    auto before = [](const BodyRec* x, const BodyRec* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->order < y->order;
    };
    for (size_t i = 1; ordered && i < writeOrder.size(); ++i) ordered = before(writeOrder[i - 1], writeOrder[i]);
    if (ordered) return;
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    std::sort(writeOrder.begin(), writeOrder.end(), before);
    writeOrderStale = false;
}

void PhysicsWorld::Impl::WriteBack() {
    OrderWriteBack();
    for (BodyRec* bp : writeOrder) {
        BodyRec& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic || !body.isInWorld()) continue;
        // A sleeping body has not moved, so its transform and stamps stay as they are.
        if (!body.isActive()) continue;
        const btTransform entityFrame = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(FromBt(entityFrame.getOrigin()), FromBt(entityFrame.getRotation()));
        // Recorded after the write, so the next sync does not take it for a move by the game.
        b.stamp = t.changeStamp();
        // The colliders moved along with the body; their stamps are renewed too, or each would be
        // checked again at the next sync.
        for (ColliderRec* r : b.solids) r->stamp = r->collider->transform().changeStamp();
        for (ColliderRec* r : b.triggers) r->stamp = r->collider->transform().changeStamp();
        PlaceTriggers(b);
    }
}

Bounds PhysicsWorld::Impl::BoundsOf(const ColliderRec& r) const {
    btTransform pose;
    // The object's own pose comes first; a solid has no object and is placed through its body;
    // anything else shrinks to a point at its transform.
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

}  // namespace vl
