// Registration of colliders and bodies, and the fixed step that ties mirroring, simulation and the
// pair callbacks together.
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

constexpr float kSleepLinearSpeed = 0.05f;  // m/s below which a body may fall asleep
constexpr float kSleepAngularSpeed = 0.05f; // rad/s

std::uint32_t g_nextColliderId = 1;

// Bullet's own objects (bodies, shapes, collision objects and its arrays) come and go with every
// spawned shot: freed blocks wait in per-size lists for the next of their size instead of going back
// to the C heap, which Bullet takes them from (and which the engine's recycler, built on operator new,
// does not serve). Each block starts with its size class, which Bullet's free does not pass back.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestRecycled = 64 * 1024;  // bigger blocks (whole-world arrays) are rare

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeBlocks[kLargestRecycled / kGranule + 1] = {};

void* TakeForBullet(std::size_t size) {
    const std::size_t cls = (size + kBlockHeader + kGranule - 1) / kGranule;
    void* block = nullptr;
    if (cls < std::size(g_freeBlocks) && g_freeBlocks[cls] != nullptr) {
        block = g_freeBlocks[cls];
        g_freeBlocks[cls] = g_freeBlocks[cls]->next;
    } else {
        block = std::malloc(cls * kGranule);
        if (block == nullptr) return nullptr;
    }
    *static_cast<std::size_t*>(block) = cls;
    return static_cast<unsigned char*>(block) + kBlockHeader;
}

void GiveFromBullet(void* memory) {
    if (memory == nullptr) return;
    void* block = static_cast<unsigned char*>(memory) - kBlockHeader;
    const std::size_t cls = *static_cast<const std::size_t*>(block);
    if (cls >= std::size(g_freeBlocks)) {
        std::free(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = g_freeBlocks[cls];
    g_freeBlocks[cls] = free;
}

// Installed before main, so no Bullet block is ever freed by another allocator than the one it came from.
const bool g_bulletMemoryInstalled = [] {
    btAlignedAllocSetCustom(&TakeForBullet, &GiveFromBullet);
    return true;
}();

}  // namespace

PhysicsSettings& Settings() {
    static PhysicsSettings settings;
    return settings;
}

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
    InstallPairCallbacks();
    world.setForceUpdateAllAabbs(false);
    gravity = worldGravity = Settings().gravity;
    world.setGravity(ToBt(gravity));
    // The step's working lists keep their storage between steps; room for a busy scene up front keeps
    // the first crowded steps of a run from allocating mid-frame.
    constexpr size_t kReservedPairs = 512;
    constexpr size_t kReservedPoints = 2048;
    pairs.reserve(kReservedPairs);
    nextPairs.reserve(kReservedPairs);
    touches.reserve(kReservedPoints);
    points.reserve(kReservedPoints);
    retiredShapes.reserve(16);
    freeBodyIds.reserve(1024);
}

PhysicsWorld::Impl::~Impl() {
    // Constraints first: they point at the bodies.
    for (auto& j : joints) {
        if (j->constraint) world.removeConstraint(j->constraint.get());
        j->joint->record_ = nullptr;
        j->joint->world_ = nullptr;
    }
    for (auto& r : colliders) {
        if (!r) continue;
        if (r->object) world.removeCollisionObject(r->object.get());
        if (r->collider != nullptr) {
            if (r->resting) r->transform->RemoveWatcher();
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

void PhysicsWorld::Impl::Step(float dt) {
    SyncAll(true);
    touches.clear();
    for (auto& b : bodies) b->preStepVelocity = b->body->getLinearVelocity();
    world.stepSimulation(dt, 0);
    RebuildTreesOnceSettled();
    CheckBrokenJoints();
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
    RecordStepEnd();
    syncedStamp = Transform::LatestChangeStamp();
    ++steps;
    Collect();
    Deliver();
    // Nothing refers to these any more: pairs naming them were ended and bodies rebuilt.
    if (!delivering) {
        if (!deadColliders.empty()) std::erase_if(freshlyRested, [](const ColliderRec* r) { return !r->alive; });
        deadColliders.clear();
        deadBodies.clear();
        retiredShapes.clear();
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() { return Scene::Current().System<PhysicsWorld>(); }

void PhysicsWorld::BeginFixedStep() { impl_->RecordStepStart(); }
void PhysicsWorld::EndFrame() { impl_->PlaceDrawnPoses(Time::StepFraction()); }

void PhysicsWorld::FixedStep(float fixedDelta) {
    if (!(fixedDelta > 0.0f) || !std::isfinite(fixedDelta)) return;
    impl_->Step(fixedDelta);
}

void PhysicsWorld::Sync() { impl_->SyncAll(false); }
void PhysicsWorld::MarkDirty() { impl_->dirty = true; }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size() - impl_->colliderHoles);
}
std::uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }
std::uint64_t PhysicsWorld::RayCount() const { return impl_->rays; }
std::uint64_t PhysicsWorld::TreeRebuildCount() const { return impl_->treeRebuilds; }

void PhysicsWorld::Register(Collider& c) {
    if (c.record_ != nullptr) return;
    if (c.id_ == 0) c.id_ = g_nextColliderId++;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->transform = &c.transform();
    rec->id = c.id_;
    rec->seq = impl_->nextSeq++;
    rec->slot = static_cast<std::uint32_t>(impl_->colliders.size());
    c.record_ = rec.get();
    c.world_ = this;
    impl_->active.push_back(rec.get());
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
    impl_->Forget(*rec);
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
    if (impl_->freeBodyIds.empty()) {
        rec->id = impl_->nextBodyId++;
    } else {
        rec->id = impl_->freeBodyIds.back();
        impl_->freeBodyIds.pop_back();
    }
    PhysicsWorld::Impl::KeepFilterInfo(*rec);
    rb.record_ = rec.get();
    rb.world_ = this;
    impl_->bodies.push_back(std::move(rec));
    impl_->WakeSubtree(rb.transform());
    impl_->dirty = true;
    impl_->writeOrderStale = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    auto* rec = static_cast<BodyRec*>(rb.record_);
    if (rec == nullptr) return;
    rb.velocity_ = FromBt(rec->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    rec->alive = false;
    if (rec->drawnPoseSet) rb.transform().ClearDrawnPose();
    impl_->TakeOutJointsOf(*rec);
    // Detaching takes each collider off the body's lists.
    for (ColliderList* list : {&rec->solids, &rec->triggers, &rec->ignoredMeshes}) {
        while (!list->empty()) {
            ColliderRec* r = list->front();
            impl_->Detach(*r);
            r->attached = false;
            if (!list->empty() && list->front() == r) list->erase(list->begin());
        }
    }
    if (rec->body->isInWorld()) impl_->world.removeRigidBody(rec->body.get());
    impl_->freeBodyIds.push_back(rec->id);  // nothing in the world names it any more
    auto& list = impl_->bodies;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != rec) continue;
        impl_->deadBodies.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    impl_->dirty = true;
    impl_->writeOrderStale = true;
}

}  // namespace vl
