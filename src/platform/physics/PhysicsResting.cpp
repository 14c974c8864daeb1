// Resting scenery: static colliders that have not changed lately are left out of the per-step sync,
// so a level's thousands of still pieces cost nothing a step. A move of one (its transform is
// watched) wakes it at once; its fields are re-read a slice of the resting set per step, and all of
// them by Physics::SyncTransforms().
#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

// A piece that moved is checked every sync until it has kept still this many syncs, so scenery a
// script moves every frame stays awake instead of waking the whole resting set each step.
constexpr std::uint32_t kQuietSyncsAfterMove = 50;
// Each step re-reads the fields of this share of the resting pieces: every one within 64 steps.
constexpr size_t kPollSpread = 64;
// Bullet's broadphase hands a still object from its moving tree to its fixed one over this many steps.
constexpr int kBroadphaseStages = btDbvtBroadphase::STAGECOUNT;

bool BySeq(const ColliderRec* a, const ColliderRec* b) { return a->seq < b->seq; }

void TakeOutOfResting(std::vector<ColliderRec*>& resting, ColliderRec& r) {
    ColliderRec* last = resting.back();
    resting[r.restSlot] = last;
    last->restSlot = r.restSlot;
    resting.pop_back();
    r.resting = false;
    r.transform->RemoveWatcher();
}

}  // namespace

void PhysicsWorld::Impl::CompactColliders() {
    if (colliderHoles == 0) return;
    std::erase(colliders, nullptr);
    for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot = static_cast<std::uint32_t>(i);
    colliderHoles = 0;
}

void PhysicsWorld::Impl::Rest(ColliderRec& r, bool betweenSteps) {
    r.resting = true;
    r.restSlot = static_cast<std::uint32_t>(resting.size());
    resting.push_back(&r);
    r.transform->AddWatcher();
    // Fields set right after a piece is placed (same frame, before any step) are still seen at the step.
    if (betweenSteps && !r.fresh) {
        r.fresh = true;
        freshlyRested.push_back(&r);
    }
}

void PhysicsWorld::Impl::Wake(ColliderRec& r, std::uint32_t quietSyncsToRest) {
    if (!r.resting) return;
    TakeOutOfResting(resting, r);
    r.quietSyncs = 0;
    r.restAfter = quietSyncsToRest;
    active.insert(std::lower_bound(active.begin(), active.end(), &r, BySeq), &r);
}

void PhysicsWorld::Impl::RestQuietOnes(bool betweenSteps) {
    std::erase_if(active, [&](ColliderRec* r) {
        if (r->body != nullptr || !r->attached || r->quietSyncs < r->restAfter) return false;
        Rest(*r, betweenSteps);
        return true;
    });
}

void PhysicsWorld::Impl::WakeMoved() {
    const std::uint64_t watched = Transform::LatestWatchedChangeStamp();
    if (watched == watchedSeen) return;
    watchedSeen = watched;
    // Backwards, so the piece a wake swaps into this place has been looked at already.
    for (size_t i = resting.size(); i-- > 0;) {
        ColliderRec& r = *resting[i];
        if (r.transform->changeStamp() != r.stamp) Wake(r, kQuietSyncsAfterMove);
    }
}

void PhysicsWorld::Impl::PollResting(bool all) {
    for (ColliderRec* r : freshlyRested) {
        if (!r->fresh) continue;
        r->fresh = false;
        if (r->resting && SyncCollider(*r, true)) Wake(*r, kQuietSyncsAfterMove);
    }
    freshlyRested.clear();
    if (all) {
        for (size_t i = resting.size(); i-- > 0;)
            if (SyncCollider(*resting[i], true)) Wake(*resting[i], kQuietSyncsAfterMove);
        return;
    }
    const size_t budget = (resting.size() + kPollSpread - 1) / kPollSpread;
    for (size_t k = 0; k < budget && !resting.empty(); ++k) {
        if (pollCursor >= resting.size()) pollCursor = 0;
        ColliderRec& r = *resting[pollCursor];
        if (SyncCollider(r, true)) Wake(r, kQuietSyncsAfterMove);  // the last one moves into this place
        else ++pollCursor;
    }
}

// Bullet grows its broadphase trees one object at a time, in the order objects came: a level laid
// out piece by piece leaves a lopsided tree every ray walks. When a good share of the scenery came
// since the last step (a level was built), both trees are rebuilt whole. A few pieces at a time
// (pickups placed, bodies gone and back) are left to Bullet's own incremental upkeep: counted up over
// a long game, they once set off a whole rebuild of a 13-19 ms frame mid-fight.
void PhysicsWorld::Impl::RebuildTreesAfterLoad() {
    constexpr size_t kFewestNew = 32;
    const size_t added = staticsSinceStep;
    staticsSinceStep = 0;
    if (added < kFewestNew || added * 4 < staticObjects) return;
    broadphase.optimize();
    ++treeRebuilds;
    // New objects start in the moving tree and Bullet moves still ones to the fixed tree one by one
    // over its two stages; once they are all there, that tree is rebuilt whole as well.
    stepsToSettledRebuild = kBroadphaseStages + 1;
}

void PhysicsWorld::Impl::RebuildTreesOnceSettled() {
    if (stepsToSettledRebuild == 0 || --stepsToSettledRebuild > 0) return;
    broadphase.optimize();
    ++treeRebuilds;
}

// A body that joins may own colliders below it: those must find their owner again, resting
// scenery among them woken for it.
void PhysicsWorld::Impl::WakeSubtree(const Transform& root) {
    std::vector<const Transform*>& pending = walk;
    pending.assign(1, &root);
    while (!pending.empty()) {
        const Transform* t = pending.back();
        pending.pop_back();
        for (const auto& comp : t->entity().components()) {
            const auto* c = dynamic_cast<const Collider*>(comp.get());
            ColliderRec* r = c != nullptr ? Rec(*c) : nullptr;
            if (r == nullptr || !r->alive) continue;
            r->ownerStale = true;
            if (r->resting) Wake(*r, 0);
        }
        pending.insert(pending.end(), t->children().begin(), t->children().end());
    }
}

void PhysicsWorld::Impl::Forget(ColliderRec& r) {
    if (r.resting) {
        TakeOutOfResting(resting, r);
    } else {
        const auto it = std::lower_bound(active.begin(), active.end(), &r, BySeq);
        if (it != active.end() && *it == &r) active.erase(it);
    }
    r.fresh = false;  // its place in the fresh list is dropped before the record is freed
    deadColliders.push_back(std::move(colliders[r.slot]));
    ++colliderHoles;
}

}  // namespace vl
