/*
 * Answers ray, sphere-sweep and overlap queries against a scene's Bullet world and edits the
 * settings all worlds share. The static functions find the current scene's world and forward to
 * it, giving an empty result when there is no scene. A world query checks its input, syncs moved
 * colliders, runs a Bullet callback and turns what it gathered into Hit records or collider
 * pointers. Filtering has two stages: ObjectPasses rules out whole Bullet objects, then Resolve
 * finds the collider behind a result and Accepts judges it by layer and trigger flag. The sync has
 * to come before the Bullet call, or the query would see old poses.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsRayShapes.h"

namespace vl {
namespace {

// Null when no scene is current; the static functions below test for this before they forward.
PhysicsWorld* CurrentWorld() {
    Scene* scene = Scene::CurrentOrNull();
    return scene != nullptr ? &scene->System<PhysicsWorld>() : nullptr;
}

// The two squared lengths whose square root rounds to exactly 1: dividing by the length would
// change nothing, so a unit vector is used as it is, bit for bit the result of normalising it.
bool IsExactUnit(float squaredLength) { return squaredLength == 1.0f || squaredLength == 0x1.000002p+0f; }

// Gives hit normals unit length while leaving those that already have it untouched, so no rounding
// creeps in.
btVector3 Unit(const btVector3& v) { return IsExactUnit(v.length2()) ? v : v.normalized(); }

// Checks a query's ray; false (with one log line) when it cannot be cast.
bool PrepareRay(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance,
                Vector3& unit, float& length) {
    // Only NaN is refused for the distance, because infinity is the default argument and is capped
    // further down.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warn(std::string("Physics: ") + what + " with a non-finite origin, direction or distance; no hit");
        return false;
    }
    const float squared = direction.sqrMagnitude();
    if (IsExactUnit(squared)) {
        unit = direction;
    } else {
        const float mag = std::sqrt(squared);
        // Written as a negated comparison so that a NaN length would be refused too, not just a
        // tiny one.
        if (!(mag > 1e-12f)) {
            Log::Warn(std::string("Physics: ") + what + " with a zero direction; no hit");
            return false;
        }
        unit = direction / mag;
    }
    // A zero or negative distance is an ordinary miss and, unlike the refusals above, logs
    // nothing.
    if (!(maxDistance > 0.0f)) return false;
    // The cap keeps the ray's end point finite: an infinite distance becomes 100000 m, while 50
    // stays 50.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

// Builds the public result from a collider's record. The rigidbody is left null for static scenery
// and also when the owning body's record is no longer alive, so a caller is not handed a body that
// has left.
Hit MakeHit(const ColliderRec& r, const Vector3& point, const Vector3& normal, float distance) {
    Hit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = r.collider;
    h.rigidbody = r.body != nullptr && r.body->alive ? r.body->rb : nullptr;
    h.transform = &r.collider->transform();
    return h;
}

// Bullet reports a compound's child with a shape part of -1 and the child's number in the triangle
// field, so part -1 with index 3 means child 3. A mesh hit has a part of 0 or more and a real
// triangle number, which must not be taken for a child; it gives 0, as does a missing info.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr && info->m_shapePart < 0 ? info->m_triangleIndex : 0;
}

// Object-level filter: a body's object passes, its children are checked one by one.
bool ObjectPasses(const btCollisionObject* o, const PhysicsWorld::Impl& w, LayerMask mask, QueryTriggers triggers,
                  const btCollisionObject* skip = nullptr) {
    if (o == skip) return false;
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag == nullptr) return false;
    // A body's solid colliders share one object but may differ in layer, so the mask cannot be
    // applied here. The object passes if it has at least one solid, and Accepts sorts out the
    // children later.
    if (tag->body != nullptr) return !tag->body->solids.empty();
    return tag->collider != nullptr && w.Accepts(*tag->collider, mask, triggers);
}

// Keeps the nearest acceptable collider for Raycast. Bullet uses the fraction returned from
// addSingleResult as the new end of its search, so a rejected result returns the current closest
// fraction: the ray is not shortened, and colliders behind the rejected one can still be found.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, LayerMask m, QueryTriggers t)
        : ClosestRayResultCallback(from, to), world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), world, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = world.Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (rec == nullptr || !world.Accepts(*rec, mask, triggers)) return m_closestHitFraction;
        // A ray leaving a shape it started in does not count.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // Set together with the base class's fraction, point and normal, so the record and the
        // geometry describe the same hit.
        hit = rec;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld::Impl& world;
    LayerMask mask;
    QueryTriggers triggers;
    ColliderRec* hit = nullptr;
};

// Gathers hits from Bullet's own ray test for RaycastAll. Both the rejected and the accepted
// results return 1, the full length of the ray, so a near hit does not hide those behind it.
struct AllRay final : btCollisionWorld::RayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, LayerMask m, QueryTriggers t,
           std::vector<Hit>& o)
        : from(from), to(to), world(w), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), world, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = world.Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (rec == nullptr || !world.Accepts(*rec, mask, triggers) || r.m_hitFraction <= 0.0f) return 1.0f;
        // Bullet may give the normal in the object's own space; the object's rotation then turns
        // it into world space.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 p = from.lerp(to, r.m_hitFraction);
        out.push_back(MakeHit(*rec, FromBt(p), FromBt(Unit(n)), r.m_hitFraction * length));
        m_collisionObject = r.m_collisionObject;
        mayRepeat = true;  // a mesh or a compound can report one collider several times
        return 1.0f;  // keep going: every hit
    }
    btVector3 from;
    btVector3 to;
    // Initialised from the two members declared above it, so it has to stay below them.
    // Multiplying a hit fraction by it gives metres.
    float length = (to - from).length();
    bool mayRepeat = false;
    const PhysicsWorld::Impl& world;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit>& out;
};

// The all-hits ray's walk of the broadphase: boxes, spheres and capsules (every enemy and wall a shot
// crosses) are answered exactly here; other shapes (meshes) go through Bullet's own ray test.
struct AllRayWalk final : btBroadphaseRayCallback {
    // Fills in the fields the broadphase reads for its ray against box tests: the inverse
    // direction, the sign of each axis and the ray's length. An axis the ray does not move along
    // gets a very large inverse in place of a division by zero. For a ray straight down, (0, -1,
    // 0), the signs are 0, 1, 0.
    AllRayWalk(AllRay& hits, const PhysicsWorld::Impl& w) : all(hits), world(w) {
        const btVector3 dir = (all.to - all.from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        // The direction is a unit vector, so this dot product is the distance from start to end.
        m_lambda_max = dir.dot(all.to - all.from);
        fromTrans.setIdentity();
        fromTrans.setOrigin(all.from);
        toTrans.setIdentity();
        toTrans.setOrigin(all.to);
    }

    // Called for the objects whose bounding boxes the ray may cross. It returns true on every
    // path, so a hit does not ask for the walk to stop.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ObjectPasses(o, world, all.mask, all.triggers)) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (IsRayPrimitive(*shape)) {
            Test(o, *shape, o->getWorldTransform(), 0);
        } else if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // One child that is not a primitive sends the whole compound through Bullet's test.
            // With two boxes and one other shape, neither box is also tested exactly, which would
            // report it twice.
            bool primitives = true;
            for (int i = 0; i < compound->getNumChildShapes() && primitives; ++i)
                primitives = IsRayPrimitive(*compound->getChildShape(i));
            if (!primitives) {
                btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, shape, o->getWorldTransform(), all);
                return true;
            }
            // Child i of a body's compound is its solid collider i, so the loop index is what
            // Resolve needs. The child's pose is relative to the object, hence the product of the
            // two transforms.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                Test(o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, shape, o->getWorldTransform(), all);
        }
        return true;
    }

    // Tests one primitive exactly. The filter runs first so that geometry is computed only for
    // colliders the caller wants. Results go straight into the output list without setting
    // mayRepeat, which lets RaycastAll skip its folding pass when nothing went through Bullet's
    // test.
    void Test(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& pose, int child) {
        ColliderRec* rec = world.Resolve(o, child);
        if (rec == nullptr || !world.Accepts(*rec, all.mask, all.triggers)) return;
        RayShapeHit hit;
        if (!RayEntersPrimitive(shape, pose, all.from, all.to, hit)) return;
        // The fraction runs from 0 at the start to 1 at the end: 0.25 on a 40 m ray gives a
        // distance of 10 m.
        all.out.push_back(MakeHit(*rec, FromBt(all.from.lerp(all.to, hit.fraction)), FromBt(hit.normal),
                                  hit.fraction * all.length));
    }

    AllRay& all;
    const PhysicsWorld::Impl& world;
    btTransform fromTrans;
    btTransform toTrans;
};

// Gathers colliders touching the query sphere. A pair can produce several contact points, so the
// same collider may be added more than once; OverlapSphere removes the repeats afterwards.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const btCollisionObject* q, const PhysicsWorld::Impl& w, LayerMask m, QueryTriggers t,
            std::vector<Collider*>& o)
        : query(q), world(w), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), world, mask, triggers, query);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are close but still apart. A positive distance is such a
        // gap; zero is touching and negative is penetration, and both count.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // The query object can arrive on either side of the pair, so the other object and its
        // child index are picked by comparing with it.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* rec = world.Resolve(other, firstIsQuery ? i1 : i0);
        if (rec != nullptr && world.Accepts(*rec, mask, triggers)) out.push_back(rec->collider);
        return 0.0f;
    }
    const btCollisionObject* query;
    const PhysicsWorld::Impl& world;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*>& out;
};

// The sweep counterpart of ClosestRay. Rejected results, among them those at fraction 0 where the
// sphere already overlaps at its start, return the current closest fraction so the search goes on
// at full reach.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, LayerMask m, QueryTriggers t)
        : ClosestConvexResultCallback(from, to), world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), world, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = world.Resolve(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (rec == nullptr || !world.Accepts(*rec, mask, triggers) || r.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        hit = rec;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld::Impl& world;
    LayerMask mask;
    QueryTriggers triggers;
    ColliderRec* hit = nullptr;
};

}  // namespace

// The collider-level filter shared by all the queries here. QueryTriggers::Collide adds triggers
// to the solid colliders rather than selecting them alone, and the layer mask applies to both.
bool PhysicsWorld::Impl::Accepts(const ColliderRec& r, LayerMask mask, QueryTriggers triggers) const {
    if (!r.alive || r.ignoredMesh) return false;
    if (r.isTrigger && triggers == QueryTriggers::Ignore) return false;
    return mask.Contains(r.layer);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, Hit* hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    Vector3 unit;
    float length = 0.0f;
    // Counted before the input is checked, so refused rays show in RayCount as well.
    ++impl_->rays;
    if (!PrepareRay("Raycast", origin, direction, maxDistance, unit, length)) return false;
    // Comes after the checks, so a refused ray does not pay for a sync.
    Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestRay cb(from, to, *impl_, mask, triggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || cb.hit == nullptr) return false;
    // Callers that only want a yes or no pass null. On a miss the caller's Hit is left as it was.
    if (hit != nullptr)
        *hit = MakeHit(*cb.hit, FromBt(cb.m_hitPointWorld), FromBt(Unit(cb.m_hitNormalWorld)),
                       cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<Hit>& out,
                             float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Cleared before any early return, so a refused ray leaves an empty list and not the previous
    // call's hits.
    out.clear();
    Vector3 unit;
    float length = 0.0f;
    ++impl_->rays;
    if (!PrepareRay("RaycastAll", origin, direction, maxDistance, unit, length)) return 0;
    Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    AllRay cb(from, to, *impl_, mask, triggers, out);
    AllRayWalk walk(cb, *impl_);
    impl_->world.getBroadphase()->rayTest(from, to, walk);
    // One hit per collider, its nearest, then nearest first. The exact shape tests report each
    // collider once, so only Bullet's own ray test leaves repeats to fold. Sorting in place keeps a
    // shot allocation-free however many colliders it crosses.
    if (cb.mayRepeat) {
        // Sorting by id and then by distance puts each collider's nearest hit first in its group,
        // and unique keeps the first. Collider 7 at 5 m and 3 m with collider 2 at 4 m sorts to 2
        // at 4, 7 at 3, 7 at 5; the last is erased, and the sort below then puts 7 ahead of 2.
        std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) {
            if (a.collider->id() != b.collider->id()) return a.collider->id() < b.collider->id();
            return a.distance < b.distance;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Hit& a, const Hit& b) { return a.collider == b.collider; }),
                  out.end());
    }
    // The id settles equal distances, since std::sort alone promises no order for ties.
    std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->id() < b.collider->id();
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
    out.clear();
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warn("Physics: OverlapSphere with a non-finite centre or a bad radius; nothing found");
        return 0;
    }
    Sync();
    // A radius of 0 is allowed and asks what is at a point; the small minimum keeps the Bullet
    // sphere from being degenerate.
    btSphereShape sphere(std::max(radius, 0.0001f));
    // A temporary object on the stack that is not added to the world. It points at the sphere
    // above, which therefore has to outlive the contact test.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Overlap cb(&query, *impl_, mask, triggers, out);
    impl_->world.contactTest(&query, cb);
    // Ids give the same order from run to run where pointer values would not, and they bring
    // repeats side by side, which unique requires.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int>(out.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, Hit* hit,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Vector3 unit;
    float length = 0.0f;
    ++impl_->rays;
    if (!PrepareRay("SphereCast", origin, direction, maxDistance, unit, length)) return false;
    // Checked after the ray, so a call with both a bad direction and a bad radius logs only the
    // direction.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warn("Physics: SphereCast with a bad radius; no hit");
        return false;
    }
    Sync();
    btSphereShape sphere(std::max(radius, 0.0001f));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), *impl_, mask, triggers);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || cb.hit == nullptr) return false;
    // The point is where the surfaces meet, while fraction times length is the travel of the
    // sphere's centre. The two differ: a sphere of radius 1 sent straight at a wall 10 m away
    // reports about 9 m.
    if (hit != nullptr)
        *hit = MakeHit(*cb.hit, FromBt(cb.m_hitPointWorld), FromBt(Unit(cb.m_hitNormalWorld)),
                       cb.m_closestHitFraction * length);
    return true;
}

// ---------------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w != nullptr && w->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, Hit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w != nullptr && w->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<Hit>& out, float maxDistance,
                        LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = CurrentWorld();
    // Clearing here matches what the world's own query does first, so old hits do not survive a
    // call made without a scene.
    if (w == nullptr) {
        out.clear();
        return 0;
    }
    return w->RaycastAll(origin, direction, out, maxDistance, mask, triggers);
}

std::vector<Hit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     LayerMask mask, QueryTriggers triggers) {
    std::vector<Hit> out;
    RaycastAll(origin, direction, out, maxDistance, mask, triggers);
    return out;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask mask, QueryTriggers triggers) {
    Hit unused;
    return Linecast(start, end, unused, mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, Hit& hit, LayerMask mask, QueryTriggers triggers) {
    const Vector3 d = end - start;
    // Equal points return quietly, without a log line or a counted ray. A non-finite difference is
    // let through on purpose, so that Raycast refuses it and logs the reason.
    if (IsFinite(d) && d.sqrMagnitude() == 0.0f) return false;
    // The difference serves as direction and its length as the distance, so the ray ends at the
    // second point: from x = 2 to x = 7 it is cast 5 m.
    return Raycast(start, d, hit, d.magnitude(), mask, triggers);
}

int Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                           QueryTriggers triggers) {
    PhysicsWorld* w = CurrentWorld();
    if (w == nullptr) {
        out.clear();
        return 0;
    }
    return w->OverlapSphere(centre, radius, out, mask, triggers);
}

int Physics::OverlapSphere(const Vector3& centre, float radius, RecycledColliders& out, LayerMask mask,
                           QueryTriggers triggers) {
    out.clear();
    PhysicsWorld* w = CurrentWorld();
    if (w == nullptr) return 0;
    // The two vector types have different allocators and cannot be swapped, so the result is
    // gathered in a list the world keeps and then copied. That list holds its capacity between
    // calls and is overwritten by the next overlap of this kind.
    std::vector<Collider*>& found = w->impl().overlapFound;
    w->OverlapSphere(centre, radius, found, mask, triggers);
    out.assign(found.begin(), found.end());
    return static_cast<int>(out.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, mask, triggers);
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, Hit& hit, float maxDistance,
                         LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w != nullptr && w->SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

std::uint64_t Physics::RayCount() {
    const PhysicsWorld* w = CurrentWorld();
    return w != nullptr ? w->RayCount() : 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = CurrentWorld()) {
        // Marks the world dirty and then asks for a full sync with resting scenery included, which
        // is how edits to colliders outside the active list are picked up as well.
        w->MarkDirty();
        w->impl().SyncAll(true, true);
    }
}

Vector3 Physics::gravity() { return Settings().gravity; }

void Physics::SetGravity(const Vector3& g) {
    // A refused value leaves both gravity and the revision alone, so worlds see no change.
    if (!IsFinite(g)) {
        Log::Warn("Physics: gravity must be finite; kept the old value");
        return;
    }
    Settings().gravity = g;
    ++Settings().revision;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("Physics: IgnoreLayerCollision with a layer outside 0..31; ignored");
        return;
    }
    auto& m = Settings().ignore;
    // Unsigned shifts keep layer 31 valid, as its bit is the top one of the 32-bit row.
    const auto bitA = 1u << static_cast<unsigned>(a);
    const auto bitB = 1u << static_cast<unsigned>(b);
    // Both rows are written so the matrix stays symmetric. Ignoring layers 3 and 5 sets bit 5
    // (value 32) in row 3 and bit 3 (value 8) in row 5; the other branch clears the same two bits.
    if (ignore) {
        m[a] |= bitB;
        m[b] |= bitA;
    } else {
        m[a] &= ~bitB;
        m[b] &= ~bitA;
    }
    ++Settings().revision;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside the range read as not ignored, without a log line. Below, one row is enough
    // because the setter keeps both in step.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Settings().ignore[a] & (1u << static_cast<unsigned>(b))) != 0;
}

void Physics::ResetSettings() {
    Settings().gravity = Vector3{0.0f, -9.81f, 0.0f};
    for (auto& row : Settings().ignore) row = 0;
    // The revision moves on rather than going back to its first value, so a world that remembers
    // an earlier number can still tell that the settings changed.
    ++Settings().revision;
    Layers::ResetNames();
}

}  // namespace vl
