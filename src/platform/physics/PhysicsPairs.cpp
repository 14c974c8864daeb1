// Trigger and collision pairs: which objects may meet, per-collider materials, trigger overlaps
// settled without contact generation, and the enter/stay/exit callbacks in collider-id order.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <span>

#include "platform/core/Entity.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

constexpr float kTouchDistance = 0.01f;     // metres; solid contacts closer than this count as touching
constexpr float kSleepLinearSpeed = 0.05f;  // m/s below which a body may fall asleep
constexpr float kSleepAngularSpeed = 0.05f; // rad/s
// Passed from Deliver and EndPairsOf down through DeliverPair to DeliverSide. Exit is the one kind
// that still goes out when a collider of the pair is no longer alive.
constexpr int kEnter = 0;
constexpr int kStay = 1;
constexpr int kExit = 2;

// Blends two material values. For 0.6 and 0.4, Average gives 0.5, Multiply 0.24, Minimum 0.4 and
// Maximum 0.6. Average also serves as the fallback for a mode outside the enum.
float Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

// Maps a Bullet object and child index to a collider record. An object tagged with a collider
// answers directly and ignores the index; one tagged with a body looks the index up in solids, so
// solids must keep the order of the compound's children. An index outside the list, such as the -1
// Bullet gives for a shape without children, falls back to the first solid. Callers must handle
// null for untagged objects and bodies with no solids.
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
    // Returning before cp is written leaves the friction and restitution Bullet has already
    // combined for the two objects.
    if (a == nullptr || b == nullptr) return false;
    const PhysicMaterial& ma = a->material;
    const PhysicMaterial& mb = b->material;
    // When the two materials ask for different modes, the one with the larger enum value wins, so
    // the result doesn't depend on which object comes first.
    cp.m_combinedFriction = std::max(0.0f, Combine(ma.dynamicFriction, mb.dynamicFriction,
                                                   std::max(ma.frictionCombine, mb.frictionCombine)));
    // Kept within 0 to 1, since a restitution above 1 would send bodies apart faster than they
    // met.
    cp.m_combinedRestitution = std::clamp(
        Combine(ma.bounciness, mb.bounciness, std::max(ma.bounceCombine, mb.bounceCombine)), 0.0f, 1.0f);
    return true;
}

// What PairFilter needs to know about one side of a pair. The defaults describe an object with no
// tag: no owner, not a trigger, not dynamic, layer 0.
struct PairInfo {
    std::uint32_t owner = 0;  // the owning body's id; 0 for none
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

// From the copy in the proxy when there is one: the broadphase asks for every pair its trees find,
// and the objects and records behind a proxy are rarely in the cache then.
PairInfo InfoOf(const btBroadphaseProxy* p) {
    PairInfo info;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    // Tries the cheapest source first: the copy in the proxy, then the one in the object, and only
    // then the records behind the user pointer.
    std::optional<PairFilterInfo> copy = PairFilterInfo::Of(*p);
    if (!copy) copy = PairFilterInfo::Of(*o);
    if (copy) {
        info.owner = copy->owner;
        info.trigger = copy->trigger;
        info.dynamic = copy->dynamic;
        info.layer = copy->layer;
        return info;
    }
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag == nullptr) return info;
    if (tag->body != nullptr) {
        info.owner = tag->body->id;
        info.dynamic = !tag->body->kinematic;
        info.layer = tag->body->layer;
    } else if (tag->collider != nullptr) {
        // A collider without a body gets owner 0 and counts as not dynamic, which is how
        // PairFilter recognises it.
        info.owner = tag->collider->body != nullptr ? tag->collider->body->id : 0;
        info.trigger = tag->collider->isTrigger;
        info.dynamic = tag->collider->body != nullptr && !tag->collider->body->kinematic;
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
    // All children are checked before fn runs for the first one, so a mixed compound is refused
    // whole and never half visited.
    for (int i = 0; i < n; ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    for (int i = 0; i < n; ++i)
        fn(static_cast<const btConvexShape*>(compound->getChildShape(i)),
           o->getWorldTransform() * compound->getChildTransform(i), i);
    return true;
}

// Cheap box test first, then the distance between the cores, which are the shapes without their
// margins. With margins of 0.04 each, cores 0.05 apart overlap because 0.05 <= 0.08, while cores
// 0.1 apart don't.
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
    // Coincident origins give no search direction, so any unit axis is used to start the solver.
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, result)) return true;  // cores intersect
    return result.distance <= a->getMargin() + b->getMargin();
}

// Called by the dispatcher for each overlapping broadphase pair. When TestTriggerPair returns true
// the pair stops here and no manifold is made for it; otherwise Bullet generates contacts and
// Collect reads them later. The cast requires that the callback is installed on a
// PhysicsDispatcher.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& owner = static_cast<PhysicsDispatcher&>(dispatcher).owner;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Only triggers lack a contact response: solid pairs go straight to Bullet.
    const bool solid = o0->hasContactResponse() && o1->hasContactResponse();
    if (solid || !owner.TestTriggerPair(o0, o1)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Rejects a pair when both sides belong to one body, when neither has a body, or when two solids
// are both non-dynamic and so could not push each other. A trigger still meets a kinematic body,
// provided one side has an owner. What is left is decided by the layer mask.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PairInfo a = InfoOf(p0);
    const PairInfo b = InfoOf(p1);
    if (a.owner != 0 && a.owner == b.owner) return false;
    if (a.owner == 0 && b.owner == 0) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // Each row is a bit mask of ignored layers: with a on layer 2 and b on layer 5, bit 5 of
    // ignore[2] blocks the pair. Only a's row is read, so a rule must be stored in both rows to
    // hold in either order. Layers must stay within 0 to 31 for the shift.
    return (Settings().ignore[a.layer] & (1u << static_cast<unsigned>(b.layer))) == 0;
}

void PhysicsWorld::Impl::InstallPairCallbacks() {
    // The pair cache keeps just the pointer, so filter must live as long as the cache uses it.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    // This hook is a Bullet global shared by all worlds, so MaterialCallback works from the
    // objects it is given and keeps no world state. Bullet calls it only for contacts where an
    // object has the custom material callback flag.
    gContactAddedCallback = &MaterialCallback;
}

// Trigger pairs are settled here, during the step, by an overlap test; everything else (and a
// trigger against a mesh) gets Bullet's contacts.
bool PhysicsWorld::Impl::TestTriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) return false;
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    // A concave shape such as a triangle mesh on either side returns false, which hands the pair
    // to Bullet's contact generation.
    if (!(s0->isConvex() || s0->isCompound()) || !(s1->isConvex() || s1->isCompound())) return false;
    bool convex = true;
    // Tests every piece of o0 against every piece of o1, so compounds of 2 and 3 pieces take 6
    // tests. Several hits on the same two colliders add several touches, which Collect folds into
    // one pair.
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

// Records one touch under a key that is the same whichever way round Bullet reports the objects.
// Ids 7 and 3 are swapped to 3 and 7, giving the key (3 << 32) | 7, so sorting by key orders pairs
// by lower id, then by higher id. Touches with a dead collider, or of a collider with itself, are
// dropped.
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
    // Position of arrival, used as the tie-break when Collect sorts touches with equal keys.
    t.order = static_cast<std::uint32_t>(touches.size());
    t.a = ra;
    t.b = rb;
    t.impulse = impulse;
    touches.push_back(t);
}

namespace {

bool AnyListener(const Entity& e) {
    for (const auto& c : e.components())
        if (c->ListensToCollisions()) return true;
    return false;
}

}  // namespace

// Tells whether a component on the collider's own entity, or on its body's entity when that is a
// different one, wants collision callbacks. The answer is cached until steps changes, so the
// component lists are walked at most once per step for each collider.
bool PhysicsWorld::Impl::Listens(ColliderRec& r) {
    if (r.listenStep == steps) return r.listens;
    r.listenStep = steps;
    const Entity& own = r.collider->entity();
    r.listens = AnyListener(own) ||
                (r.body != nullptr && r.body->alive && &r.body->rb->entity() != &own && AnyListener(r.body->rb->entity()));
    return r.listens;
}

// Whether any contact of this object could reach a callback: a trigger, or a collider that is heard.
bool PhysicsWorld::Impl::MayBeHeard(const btCollisionObject* o) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag == nullptr) return false;
    if (tag->collider != nullptr) return tag->collider->isTrigger || Listens(*tag->collider);
    BodyRec* b = tag->body;
    if (b == nullptr) return false;
    // Same per-step cache at body level: one listening solid is enough to make the whole body
    // heard.
    if (b->listenStep != steps) {
        b->listenStep = steps;
        b->listens = std::any_of(b->solids.begin(), b->solids.end(), [this](ColliderRec* r) { return Listens(*r); });
    }
    return b->listens;
}

// Turns this step's contacts into pair states for Deliver. Manifold contacts join the touches
// TestTriggerPair has already added; the sorted touches are then merged with the previous pairs,
// also sorted by key. With old keys 5 and 9 and touches 5, 5, 7, pair 5 goes on with two contacts,
// 7 starts, and 9 is kept as no longer touching so that its exit can be sent.
void PhysicsWorld::Impl::Collect() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        // Skips the whole manifold before resolving any point. The check on each point below is
        // still needed, because a body is heard if just one of its solids is.
        if (!MayBeHeard(m->getBody0()) && !MayBeHeard(m->getBody1())) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRec* ra = ResolveRec(m->getBody0(), p.m_index0);
            ColliderRec* rb = ResolveRec(m->getBody1(), p.m_index1);
            if (ra == nullptr || rb == nullptr) continue;
            const bool trigger = ra->isTrigger || rb->isTrigger;
            if (!trigger && !Listens(*ra) && !Listens(*rb)) continue;  // nobody would hear of it
            const float dist = p.getDistance();
            // Bullet keeps contacts that are still slightly apart. A gap of 0.005 counts as
            // touching for solids, but a trigger needs real overlap, a distance of 0 or less.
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
    // Keeps an old pair that has no touch this step, so Deliver can send its exit. Pairs already
    // dead, or never entered, have no exit to send and are dropped.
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
        // Copying the old state keeps entered, which makes Deliver send stay rather than enter. A
        // pair that was ended and now touches again starts over with a new enter.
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
        // A solid pair takes two runs in points: first the contacts as side a sees them, then the
        // same contacts with flipped normals for side b. With offset 4 and 3 contacts, a reads 4
        // to 6 and b reads 7 to 9.
        p.pointOffset = static_cast<std::uint32_t>(points.size());
        p.pointCount = p.trigger ? 0 : static_cast<std::uint32_t>(j - i);
        p.impulseOnA = Vector3::zero();
        if (!p.trigger) {
            for (size_t k = i; k < j; ++k) {
                points.push_back(touches[k].p);
                // Stored normals point towards a, the lower id, so this sum is the impulse on a.
                // DeliverSide negates it for b.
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
    // Both inputs were sorted and merged in key order, so pairs stays sorted for the next merge.
    // Swapping also lets the two vectors reuse their storage.
    pairs.swap(nextPairs);
}

// Sends one event to the components on self's entity and, if it is a different entity, on its live
// body's entity. Comparing the two keeps a component from hearing the same event twice.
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
        // An exit carries only the colliders and the body; velocity, impulse and points keep their
        // defaults.
        if (kind != kExit) {
            // Self minus other, with zero for a collider without a body: 3 m/s against a static
            // collider gives 3 m/s along the same direction.
            const btVector3 vs = self->body != nullptr ? self->body->preStepVelocity : btVector3(0, 0, 0);
            const btVector3 vo = other->body != nullptr ? other->body->preStepVelocity : btVector3(0, 0, 0);
            contact.relativeVelocity = FromBt(vs - vo);
            contact.impulse = sideA ? p.impulseOnA : -p.impulseOnA;
            const size_t offset = p.pointOffset + (sideA ? 0u : p.pointCount);
            // The span points into the shared buffer, which Collect clears and refills, so a
            // callback must copy any points it wants to keep.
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

// Side a, the lower id, hears first. If its callbacks kill either collider, b gets no enter or
// stay; an exit still reaches both sides.
void PhysicsWorld::Impl::DeliverPair(PairState& p, int kind) {
    ColliderRec* a = p.a;
    ColliderRec* b = p.b;
    DeliverSide(a, b, p, true, kind);
    if (kind != kExit && (!a->alive || !b->alive)) return;
    DeliverSide(b, a, p, false, kind);
}

// Sends the callbacks for the pairs Collect prepared, in key order. Callbacks can reach
// EndPairsOf, which marks pairs dead but never removes them, so indexes and references stay valid
// until the erase at the end.
void PhysicsWorld::Impl::Deliver() {
    delivering = true;
    const size_t count = pairs.size();
    for (size_t i = 0; i < count; ++i) {
        PairState& p = pairs[i];
        if (p.dead || !p.a->alive || !p.b->alive) continue;
        if (p.touching) {
            const int kind = p.entered ? kStay : kEnter;
            // Set before the callbacks run, so that if one of them ends the pair, EndPairsOf sees
            // it as entered and sends the matching exit.
            p.entered = true;
            DeliverPair(pairs[i], kind);
        } else {
            // Marked first, so an exit callback that leads to EndPairsOf can't cause a second exit
            // for this pair.
            p.dead = true;
            DeliverPair(pairs[i], kExit);
        }
    }
    delivering = false;
    std::erase_if(pairs, [](const PairState& p) { return p.dead || !p.touching; });
}

// Ends every pair that involves r and sends exit at once for those that were entered. A pair still
// waiting for its enter is only marked dead, so no exit goes out without an enter before it, and
// Deliver skips it when its turn comes.
void PhysicsWorld::Impl::EndPairsOf(ColliderRec& r) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        PairState& p = pairs[i];
        if (p.dead || (p.a != &r && p.b != &r)) continue;
        p.dead = true;
        if (!p.entered) continue;
        // The callbacks work on a copy with no points, so what they do to pairs can't change the
        // state being delivered.
        PairState copy = p;
        copy.pointCount = 0;
        DeliverPair(copy, kExit);
    }
}

ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
    return ResolveRec(o, childIndex);
}

}  // namespace vl
