/*
 * Drives entities and components from creation through ticks, scheduled operations and routines to
 * destruction. An added component joins the lists of the hooks it ticks in, is created and enabled
 * once its entity is active, and waits in pendingStart_ for RunStarts, which the physics and frame
 * phases call before ticking. Destruction has two stages: teardown runs the hooks and marks
 * objects destroyed, and CollectGarbage later frees their memory and empties their list slots.
 * Hooks can re-enter the scene at many points, so loops go by index or over a private copy, and
 * flags are set before the hook they guard.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace vl {
namespace {
// Head of a chain linked through previous_, so a nested scene hands back to the one before it.
Scene* g_current = nullptr;
constexpr size_t kReservedTickSlots = 1024;
// Past this many roots going in one frame, one pass over the roots beats a search for each.
constexpr size_t kRootSearchLimit = 8;

uint32_t SlotOf(size_t index) { return static_cast<uint32_t>(index); }

// Compacts a list once at least a quarter of it is null, then rewrites the index each survivor
// stores. With 100 entries, 24 holes stay (96 < 100) and 25 are closed. The relative order of the
// survivors does not change.
template <class List, class Slot>
void CloseHolesIn(List& list, size_t& holes, Slot slot) {
    if (holes == 0 || holes * 4 < list.size()) return;
    std::erase_if(list, [](const auto& item) { return item == nullptr; });
    for (size_t i = 0; i < list.size(); ++i) slot(*list[i]) = SlotOf(i);
    holes = 0;
}
}  // namespace

Scene::Scene() : previous_(g_current) {
    // The newest scene (the newest engine's) is current until it goes.
    g_current = this;
    components_.reserve(kReservedTickSlots);
    frameTicks_.reserve(kReservedTickSlots);
    afterFrameTicks_.reserve(kReservedTickSlots);
    physicsTicks_.reserve(kReservedTickSlots);
    pendingStart_.reserve(kReservedTickSlots);
    scheduled_.reserve(256);
    routines_.reserve(64);
    destroyQueue_.reserve(256);
    teardownScratch_.reserve(256);
}

Scene::~Scene() {
    // Comes before the systems are cleared and the current scene changes, so OnDisable and
    // OnDestroy hooks can still reach both.
    DestroyAll();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

Scene& Scene::Current() {
    VL_ASSERT(g_current != nullptr, "No current scene: create an Engine first");
    return *g_current;
}

Scene* Scene::CurrentOrNull() { return g_current; }

size_t Scene::ComponentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(),
                                             [](const Component* c) { return c != nullptr && !c->destroyed_; }));
}

Entity* Scene::FindEntity(std::string_view nameOrPath, bool includeInactive) const {
    const size_t slash = nameOrPath.find('/');
    // With a slash, the first part names a root and the rest goes to that root's Transform::Find:
    // "Player/Camera" looks for "Camera" under each root called "Player" until one has it. Without
    // a slash, entities at any depth are compared by name in list order.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (Entity* root : roots_) {
            if (root->destroyed_ || root->name() != rootName) continue;
            if (!includeInactive && !root->activeInHierarchy()) continue;
            Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
            if (found != nullptr && (includeInactive || found->entity().activeInHierarchy()))
                return &found->entity();
        }
        return nullptr;
    }
    for (const auto& e : entities_) {
        if (e == nullptr || e->destroyed_ || e->name() != nameOrPath) continue;
        if (includeInactive || e->activeInHierarchy()) return e.get();
    }
    return nullptr;
}

Entity* Scene::FindEntityWithTag(std::string_view tag) const {
    for (const auto& e : entities_)
        if (e != nullptr && !e->destroyed_ && e->activeInHierarchy() && e->CompareTag(tag)) return e.get();
    return nullptr;
}

void Scene::FindEntitiesWithTag(std::string_view tag, std::vector<Entity*>& out) const {
    for (const auto& e : entities_)
        if (e != nullptr && !e->destroyed_ && e->activeInHierarchy() && e->CompareTag(tag)) out.push_back(e.get());
}

Entity& Scene::CreateEntity(std::string name, Transform* parent) {
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name)));
    Entity& e = *entities_.back();
    e.sceneSlot_ = SlotOf(entities_.size() - 1);
    // A parent already torn down counts as none: the new entity becomes a root instead of joining
    // a subtree about to be freed.
    if (parent != nullptr && !parent->entity().destroyed_) {
        e.transform_.parent_ = parent;
        parent->children_.push_back(&e.transform_);
        e.activeInHierarchy_ = parent->entity().activeInHierarchy();
        e.transform_.MarkChanged();
    } else {
        roots_.push_back(&e);
    }
    return e;
}

// Lifecycle ----------------------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& c) {
    // The recorded index lets LeaveComponentLists clear the entry later without searching the
    // list.
    auto join = [&c](std::vector<Component*>& list, size_t which) {
        c.listSlots_[which] = SlotOf(list.size());
        list.push_back(&c);
    };
    join(components_, kAllList);
    if (c.ticksFrame_) join(frameTicks_, kFrameList);
    if (c.ticksAfterFrame_) join(afterFrameTicks_, kAfterFrameList);
    if (c.ticksPhysicsStep_) join(physicsTicks_, kPhysicsList);
    if (batchDepth_ > 0) {
        pendingCreate_.push_back(&c);
        return;
    }
    if (!c.entity_->activeInHierarchy()) return;  // created when the entity is first active
    CreateComponent(c);
    // Asked again because OnCreate may have disabled or destroyed the component, or deactivated
    // its entity.
    if (c.enabled_ && !c.destroyed_ && c.entity_->activeInHierarchy()) EnableComponent(c);
}

void Scene::EndBatch() {
    VL_ASSERT(batchDepth_ > 0, "EndBatch without BeginBatch");
    // Only the outermost EndBatch goes on; an inner one just lowers the depth.
    if (--batchDepth_ > 0) return;
    // Copy out: creation hooks may add components (which then run at once, outside the batch).
    std::vector<Component*> batch;
    batch.swap(pendingCreate_);
    for (Component* c : batch)
        if (!c->destroyed_ && !c->created_ && c->entity_->activeInHierarchy()) CreateComponent(*c);
    // A second pass, so that OnCreate has run across the batch's active components before the
    // first OnEnable. The conditions are read anew, since those hooks may have changed them.
    for (Component* c : batch)
        if (!c->destroyed_ && c->created_ && c->enabled_ && c->entity_->activeInHierarchy()) EnableComponent(*c);
    batch.clear();
    if (pendingCreate_.empty()) pendingCreate_.swap(batch);  // keep the capacity
}

template <class Call, class Report>
void Scene::Timed(Call&& call, Report&& report) {
    const auto begin = std::chrono::steady_clock::now();
    // While the depth is above zero, timed calls nested in this one run without a report of their
    // own, so no time is counted twice.
    ++timedDepth_;
    call();
    --timedDepth_;
    report(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
}

template <class Call>
void Scene::TimedTick(const Component& c, Call&& call) {
    // Inside another timed call the cost is that call's: whoever set it off pays for it, once.
    if (tickTimer_ == nullptr || timedDepth_ > 0) {
        call();
        return;
    }
    // Read before the call: a tick may destroy its own component.
    const TypeInfo& type = c.GetType();
    Timed(call, [this, &type](double us) { tickTimer_->Ticked(type, us); });
}

template <class Call>
void Scene::TimedStep(size_t system, Call&& call) {
    if (tickTimer_ == nullptr || timedDepth_ > 0) {
        call();
        return;
    }
    // Copied before the call, as a step that adds a system may reallocate systems_.
    const std::type_index type = systems_[system].first;
    Timed(call, [this, type](double us) { tickTimer_->Stepped(type, us); });
}

void Scene::CreateComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook, so a second request made from inside OnCreate returns at the check
    // above.
    c.created_ = true;
    TimedTick(c, [&c] { c.OnCreate(); });
}

void Scene::EnableComponent(Component& c) {
    if (c.enableNotified_ || c.destroyed_) return;
    // This flag pairs the hooks: OnEnable cannot run twice without an OnDisable between, and
    // DisableComponent does nothing unless OnEnable was called.
    c.enableNotified_ = true;
    TimedTick(c, [&c] { c.OnEnable(); });
    // Queued even if OnEnable has just disabled or destroyed the component, because RunStarts
    // checks its state again. The pendingStart_ flag keeps it from being queued twice when it is
    // switched off and on before then.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    TimedTick(c, [&c] { c.OnDisable(); });
}

void Scene::OnComponentEnabledChanged(Component& c) {
    // Nothing is lost by returning here: the paths that create a component or activate its entity
    // read enabled_ themselves.
    if (!c.created_ || !c.entity_->activeInHierarchy()) return;
    if (c.enabled_) {
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Scene::OnEntityActiveChanged(Entity& e, bool nowActive) {
    auto& list = e.components_;
    if (nowActive) {
        // The size is read on each turn because a hook may add components to this entity while the
        // loop runs.
        for (size_t i = 0; i < list.size(); ++i) {
            Component& c = *list[i];
            if (c.destroyed_) continue;
            if (!c.created_) {
                if (batchDepth_ > 0) {
                    // The component may already wait here, from OnComponentAdded or an earlier
                    // activation in the same batch.
                    if (std::find(pendingCreate_.begin(), pendingCreate_.end(), &c) == pendingCreate_.end())
                        pendingCreate_.push_back(&c);
                    continue;
                }
                CreateComponent(c);
            }
            // Asks the entity instead of relying on nowActive, since a hook called earlier in this
            // loop may have deactivated it again.
            if (c.enabled_ && e.activeInHierarchy()) EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < list.size(); ++i) DisableComponent(*list[i]);
        // Routines end for good here: activating the entity again does not bring them back.
        // Scheduled operations are left alone and still fall due while it is inactive.
        StopRoutinesOf(e);
    }
}

void Scene::OnEntityParentChanged(Entity& e) {
    // Reads the parent as it stands, so the new one must be set before this call. A move from one
    // parent to another changes nothing in roots_.
    const bool isRoot = e.transform_.parent() == nullptr;
    const auto it = std::find(roots_.begin(), roots_.end(), &e);
    if (isRoot && it == roots_.end()) roots_.push_back(&e);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void Scene::ReplayFirstTick(Component& c) {
    if (!c.started_ || c.destroyed_) return;
    // Besides allowing OnStart again, this holds back the component's frame and physics ticks,
    // which test started_, until RunStarts has reached it.
    c.started_ = false;
    // Already active and enabled, it gets no enable tick to queue its start: queue it here.
    if (c.enableNotified_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
}

void Scene::RunStarts() {
    // Starting may enable further components; keep going until none wait.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            c->pendingStart_ = false;
            // A component that is inactive or disabled now leaves the queue without starting. As
            // started_ stays false, its next EnableComponent queues it again.
            if (c->destroyed_ || c->started_ || !c->created_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            TimedTick(*c, [c] { c->OnStart(); });
        }
        batch.clear();
        if (pendingStart_.empty()) pendingStart_.swap(batch);
    }
}

void Scene::RunPhysicsStep(float fixedDelta) {
    RunStarts();
    // Systems frame the component ticks: BeginFixedStep before them and FixedStep after, so what
    // OnPhysicsStep sets is there when FixedStep runs.
    for (size_t i = 0; i < systems_.size(); ++i) TimedStep(i, [&] { systems_[i].second->BeginFixedStep(); });
    // Taken once: a component added by one of these ticks lands beyond the count and waits for a
    // later step.
    const size_t count = physicsTicks_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = physicsTicks_[i];
        if (c != nullptr && c->started_ && c->enabled_ && !c->destroyed_ && c->entity_->activeInHierarchy() &&
            TicksNow(*c))
            TimedTick(*c, [c] { c->OnPhysicsStep(); });
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        TimedStep(i, [&] { systems_[i].second->FixedStep(fixedDelta); });
}

void Scene::RunFrameTicks() {
    RunStarts();
    const size_t count = frameTicks_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = frameTicks_[i];
        if (c != nullptr && c->started_ && c->enabled_ && !c->destroyed_ && c->entity_->activeInHierarchy() &&
            TicksNow(*c))
            TimedTick(*c, [c] { c->OnFrame(); });
    }
}

// Does not call RunStarts, so a component first enabled during this frame's OnFrame calls still
// has started_ false and is passed over here.
void Scene::RunAfterFrameTicks() {
    const size_t count = afterFrameTicks_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = afterFrameTicks_[i];
        if (c != nullptr && c->started_ && c->enabled_ && !c->destroyed_ && c->entity_->activeInHierarchy() &&
            TicksNow(*c))
            TimedTick(*c, [c] { c->OnAfterFrame(); });
    }
}

// Named operations and routines -----------------------------------------------------------------

bool Scene::Schedule(Component& c, std::string_view op, float delay, float period, bool repeating) {
    const OperationInfo* info = c.GetType().FindOperation(op);
    if (info == nullptr) {
        Log::Warn("Schedule: " + c.GetType().Name() + " on '" + c.entity().name() + "' has no operation '" +
                  std::string(op) + "'; nothing scheduled");
        return false;
    }
    if (c.destroyed_) return false;
    ScheduledOp entry;
    entry.target = Ref<Component>(c);
    entry.op = info;
    // A negative delay counts as zero. Even then notBeforeFrame holds the operation back:
    // scheduled in frame 10, it runs in frame 11 at the earliest.
    entry.due = Time::NowPrecise() + static_cast<double>(std::max(0.0f, delay));
    entry.period = period;
    entry.repeating = repeating;
    entry.notBeforeFrame = Time::Frame() + 1;
    // An operation cancelled and scheduled again (a shot re-arming its recoil end) takes the slot it
    // just left, so a burst between two frames never grows the list or slows the next cancel.
    if (!scheduled_.empty() && !scheduled_.back().alive) scheduled_.back() = entry;
    else scheduled_.push_back(entry);
    return true;
}

// Only marks the entries, because an operation may cancel others while RunScheduled is walking the
// list; that function erases them when its loop is done.
void Scene::Cancel(const Component& c, std::string_view op) {
    for (ScheduledOp& s : scheduled_)
        if (s.alive && s.target.Get() == &c && s.op->name == op) s.alive = false;
}

void Scene::CancelAll(const Component& c) {
    for (ScheduledOp& s : scheduled_)
        if (s.target.Get() == &c) s.alive = false;
}

// An empty op asks whether the component has anything scheduled at all.
bool Scene::IsScheduled(const Component& c, std::string_view op) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const ScheduledOp& s) {
        return s.alive && s.target.Get() == &c && (op.empty() || s.op->name == op);
    });
}

RoutineId Scene::StartRoutine(Component& c, Routine routine) {
    // Zero is the id of no routine; real ids count up from 1.
    if (!routine.Valid()) return 0;
    if (!c.entity_->activeInHierarchy() || c.destroyed_) {
        Log::Warn("Routine: '" + c.entity().name() + "' is inactive; the routine was not started");
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    routines_.push_back({Ref<Component>(c), std::move(routine), id});
    // A new coroutine starts suspended, so this runs its body at once up to the first wait. A
    // routine without waits is finished before its id is returned.
    ResumeRoutine(routines_.size() - 1);
    return id;
}

void Scene::EndRoutine(RunningRoutine& r) {
    r.stopped = true;
    // A coroutine frame cannot be destroyed while it (or one that started it) is executing, e.g. when a
    // routine deactivates its own entity; PruneRoutines frees it once control is back with the scene.
    if (routineDepth_ == 0) r.routine = Routine{};
}

void Scene::ResumeRoutine(size_t index) {
    // A count, not a flag, since a routine may start another: the inner one's return must not make
    // the outer frame look free to destroy.
    ++routineDepth_;
    // Resume copies the handle first, so the vector may grow (and move the entry) while it runs.
    routines_[index].routine.Resume();
    --routineDepth_;
}

void Scene::PruneRoutines() {
    // Erasing now could free a frame that is still executing, for instance when a routine sets off
    // UnloadForSceneChange. Marked entries stay until a later call finds no routine running.
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || !r.owner || r.routine.Done(); });
}

void Scene::StopRoutine(const Component& c, RoutineId id) {
    for (RunningRoutine& r : routines_)
        if (r.id == id && r.owner.Get() == &c) EndRoutine(r);
}

void Scene::StopAllRoutines(const Component& c) {
    for (RunningRoutine& r : routines_)
        if (r.owner.Get() == &c) EndRoutine(r);
}

void Scene::StopRoutinesOf(const Entity& entity) {
    for (RunningRoutine& r : routines_) {
        Component* owner = r.owner.Get();
        if (owner != nullptr && owner->entity_ == &entity) EndRoutine(r);
    }
}

void Scene::RunScheduled() {
    const double now = Time::NowPrecise();
    const size_t count = scheduled_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!scheduled_[i].alive) continue;
        Component* target = scheduled_[i].target.Get();
        // A living target is enough: unlike the routines below, operations also run on inactive
        // entities and disabled components.
        if (target == nullptr || target->destroyed_) {
            scheduled_[i].alive = false;
            continue;
        }
        if (scheduled_[i].due > now || Time::Frame() < scheduled_[i].notBeforeFrame) continue;
        // Copied out because the call may schedule more, which can move the entries or overwrite
        // this one.
        const OperationInfo* op = scheduled_[i].op;
        if (scheduled_[i].repeating) {
            // Adding to due, not to now, keeps the rhythm: due at 2.0 with period 0.5 and run at
            // 2.1, it is next due at 2.5. After a long frame it catches up by one call per pass,
            // not several at once.
            scheduled_[i].due += std::max(static_cast<double>(scheduled_[i].period), 0.0);
            if (scheduled_[i].period <= 0.0f) scheduled_[i].due = now;  // every frame
        } else {
            // Ended before the call, so an operation that schedules itself again can take this
            // slot; ending it afterwards would kill the new entry.
            scheduled_[i].alive = false;
        }
        TimedTick(*target, [op, target] { op->call(*target, {}); });
    }
    std::erase_if(scheduled_, [](const ScheduledOp& s) { return !s.alive; });

    const int frame = Time::Frame();
    const double realNow = Time::UnscaledNowPrecise();
    // The live size also covers routines started during this pass. They have already run to their
    // first wait, and a wait made in this frame is not ready before the next.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner.Get();
        if (owner == nullptr || owner->destroyed_ || !owner->entity_->activeInHierarchy()) {
            EndRoutine(routines_[i]);
            continue;
        }
        if (routines_[i].routine.Ready(frame, Time::NowPrecise(), realNow))
            TimedTick(*owner, [this, i] { ResumeRoutine(i); });
    }
    PruneRoutines();
}

// Destruction -----------------------------------------------------------------------------------

void Scene::Destroy(Entity& entity, float delay) {
    if (entity.destroyed_) return;
    // Queues a Ref, so an object destroyed by other means before the due time reads as null, and
    // queuing it twice does no harm.
    destroyQueue_.push_back({Ref<Entity>(entity), {}, Time::NowPrecise() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component& component, float delay) {
    if (component.destroyed_) return;
    destroyQueue_.push_back({{}, Ref<Component>(component), Time::NowPrecise() + std::max(0.0f, delay)});
}

void Scene::TearDownComponent(Component& c) {
    if (c.destroyed_) return;
    // OnDisable runs while the component does not yet count as destroyed. OnDestroy follows only
    // if OnCreate was called, and the slot is released after both; the memory itself stays until
    // CollectGarbage.
    DisableComponent(c);
    c.destroyed_ = true;
    doomedComponents_.push_back(&c);
    if (c.created_) TimedTick(c, [&c] { c.OnDestroy(); });
    c.ReleaseSlot();
    garbage_ = true;
}

void Scene::TearDown(Entity& entity) {
    // Disable the whole subtree first, parents before children, then destroy it. The subtree goes on
    // the end of a scratch list kept between frames; hooks that destroy more nest above it.
    const size_t first = teardownScratch_.size();
    teardownScratch_.push_back(&entity);
    // Appends children level by level: a root with children A and B, where A has a child A1, gives
    // root, A, B, A1. Indexing is needed because push_back may move the list being walked.
    for (size_t i = first; i < teardownScratch_.size(); ++i)
        for (Transform* child : teardownScratch_[i]->transform_.children())
            teardownScratch_.push_back(&child->entity());
    // Fixes this subtree's range. A teardown nested in a hook works above end and shrinks the list
    // back to it before returning.
    const size_t end = teardownScratch_.size();
    for (size_t k = first; k < end; ++k) {
        Entity* e = teardownScratch_[k];
        if (e->destroyed_) continue;
        for (size_t i = 0; i < e->components_.size(); ++i) DisableComponent(*e->components_[i]);
        StopRoutinesOf(*e);
    }
    for (size_t k = first; k < end; ++k) {
        Entity* e = teardownScratch_[k];
        // A hook may have torn this entity down already; a second round would list it twice for
        // freeing.
        if (e->destroyed_) continue;
        e->destroyed_ = true;
        doomedEntities_.push_back(e);
        if (e->transform_.parent() == nullptr) doomedRoots_.push_back(e);
        for (size_t i = 0; i < e->components_.size(); ++i) TearDownComponent(*e->components_[i]);
        e->ReleaseSlot();
    }
    teardownScratch_.resize(first);
    garbage_ = true;
}

void Scene::DestroyNow(Entity& entity) {
    if (entity.destroyed_) return;
    TearDown(entity);
    // TearDown leaves the links alone, so a surviving parent must drop this child before its
    // memory goes. Links inside the subtree may stay, as it is freed together.
    entity.transform_.DetachFromParent();
}

void Scene::DestroyNow(Component& component) { TearDownComponent(component); }

// Marks the root because UnloadForSceneChange looks only at roots: keeping a child therefore keeps
// its whole tree.
void Scene::KeepAcrossLoads(Entity& entity) { entity.transform().root().entity().keepAcrossLoads_ = true; }

void Scene::TickWhileWorldPaused(Entity& entity) { entity.ticksWhileWorldPaused_ = true; }

// Holders are told apart by address alone. Holding twice with the same pointer adds one entry, so
// a single release undoes both.
void Scene::HoldWorld(const void* holder, bool held) {
    const auto it = std::find(worldHolders_.begin(), worldHolders_.end(), holder);
    if (held && it == worldHolders_.end()) worldHolders_.push_back(holder);
    if (!held && it != worldHolders_.end()) worldHolders_.erase(it);
}

bool Scene::TicksNow(const Component& c) const {
    if (worldHolders_.empty()) return true;
    // One marked ancestor is enough, and the chain is read at each call, so a change of parent
    // takes effect at once.
    for (const Transform* t = &c.entity_->transform(); t != nullptr; t = t->parent())
        if (t->entity().ticksWhileWorldPaused_) return true;
    return false;
}

void Scene::RunEndOfFrame() {
    const double now = Time::NowPrecise();
    // Index loop: OnDestroy hooks may queue more destroys, which then run in this pass too.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > now) continue;
        if (Entity* e = destroyQueue_[i].entity.Get()) DestroyNow(*e);
        if (Component* c = destroyQueue_[i].component.Get()) DestroyNow(*c);
        // Marked instead of erased, since hooks may be adding to the queue during the loop. The
        // erase below also drops entries whose object died some other way.
        destroyQueue_[i].due = -1.0;
    }
    std::erase_if(destroyQueue_, [](const PendingDestroy& d) {
        return d.due < 0.0 || (!d.entity && !d.component);
    });
    CollectGarbage();
    for (size_t i = 0; i < systems_.size(); ++i) TimedStep(i, [&] { systems_[i].second->EndFrame(); });
}

void Scene::CollectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    // Both queues hold plain pointers that RunStarts and EndBatch would follow, so dead components
    // must leave them before the memory is freed below.
    auto dead = [](const Component* c) { return c == nullptr || c->destroyed_; };
    // Both are short: they empty every frame.
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingCreate_, dead);
    for (Component* c : doomedComponents_) LeaveComponentLists(*c);
    EraseDoomedRoots();

    // Components destroyed alone go first, then whole entities, each in the scene's order as before.
    auto bySlot = [](const Entity* a, const Entity* b) { return a->sceneSlot_ < b->sceneSlot_; };
    std::vector<Entity*>& owners = doomedOwners_;
    owners.clear();
    // Components whose entity is destroyed too are skipped here, as they are freed along with it.
    for (Component* c : doomedComponents_)
        if (!c->entity_->destroyed_) owners.push_back(c->entity_);
    std::sort(owners.begin(), owners.end(), bySlot);
    // An entity that lost two components is listed twice; sorting has put the copies side by side
    // for unique to drop.
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (Entity* e : owners)
        std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    doomedComponents_.clear();

    std::sort(doomedEntities_.begin(), doomedEntities_.end(), bySlot);
    for (Entity* e : doomedEntities_) {
        // One added after its entity was torn down was never in the teardown; it must not outlive it.
        for (const auto& c : e->components_)
            if (!c->destroyed_) LeaveComponentLists(*c);
        // Frees the entity but keeps its place as a null, so the slots of the entities still to be
        // freed in this loop stay right.
        entities_[e->sceneSlot_].reset();
        ++entityHoles_;
    }
    doomedEntities_.clear();
    // Comes last because closing holes renumbers the slots that the sorting and freeing above
    // depend on.
    CloseHoles();
}

void Scene::LeaveComponentLists(Component& c) {
    std::vector<Component*>* lists[kListCount] = {&components_, &frameTicks_, &afterFrameTicks_, &physicsTicks_};
    // These flags must still read as they did in OnComponentAdded, which chose the lists by them.
    // The order matches the list enum, so k picks the right list, slot and hole count together.
    const bool member[kListCount] = {true, c.ticksFrame_, c.ticksAfterFrame_, c.ticksPhysicsStep_};
    for (size_t k = 0; k < kListCount; ++k) {
        if (!member[k]) continue;
        Component*& slot = (*lists[k])[c.listSlots_[k]];
        VL_ASSERT(slot == &c, "Scene: a component's list slot is out of step");
        slot = nullptr;
        ++listHoles_[k];
    }
}

void Scene::EraseDoomedRoots() {
    if (doomedRoots_.size() > kRootSearchLimit) {
        // Reads each entity through its pointer, so this must run before CollectGarbage frees the
        // doomed ones.
        std::erase_if(roots_, [](const Entity* e) { return e->destroyed_; });
    } else {
        for (Entity* e : doomedRoots_)
            if (const auto it = std::find(roots_.begin(), roots_.end(), e); it != roots_.end()) roots_.erase(it);
    }
    doomedRoots_.clear();
}

void Scene::CloseHoles() {
    CloseHolesIn(entities_, entityHoles_, [](Entity& e) -> uint32_t& { return e.sceneSlot_; });
    std::vector<Component*>* lists[kListCount] = {&components_, &frameTicks_, &afterFrameTicks_, &physicsTicks_};
    for (size_t k = 0; k < kListCount; ++k) {
        CloseHolesIn(*lists[k], listHoles_[k], [k](Component& c) -> uint32_t& { return c.listSlots_[k]; });
    }
}

void Scene::UnloadForSceneChange() {
    worldHolders_.clear();
    // Gathered first, because hooks run by DestroyNow may create or destroy roots during the walk.
    // One destroyed by another's hook stays readable until CollectGarbage, and DestroyNow passes
    // over it.
    std::vector<Entity*> doomed;
    for (Entity* root : roots_)
        if (!root->keepAcrossLoads_) doomed.push_back(root);
    for (Entity* e : doomed) DestroyNow(*e);
    // Operations of entities kept across the load stay scheduled.
    std::erase_if(scheduled_, [](const ScheduledOp& s) { return !s.target; });
    PruneRoutines();
    CollectGarbage();
}

void Scene::QuitAll() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Goes to disabled components and inactive entities as well, as long as OnCreate has been
        // called.
        if (c != nullptr && c->created_ && !c->destroyed_) c->OnQuit();
    }
}

void Scene::DestroyAll() {
    // A copy, as each DestroyNow may change roots_.
    std::vector<Entity*> all(roots_.begin(), roots_.end());
    for (Entity* e : all) DestroyNow(*e);
    // Entities not reachable from a root (mid-teardown) still go.
    for (size_t i = 0; i < entities_.size(); ++i)
        if (entities_[i] != nullptr && !entities_[i]->destroyed_) TearDown(*entities_[i]);
    scheduled_.clear();
    for (RunningRoutine& r : routines_) EndRoutine(r);
    PruneRoutines();
    destroyQueue_.clear();
    // Makes CollectGarbage do a full pass even if nothing was torn down just now.
    garbage_ = true;
    CollectGarbage();
}

// Goes through the object's own scene, which need not be the current one.
void Destroy(Entity& entity, float delay) { entity.scene().Destroy(entity, delay); }
void Destroy(Component& component, float delay) { component.scene().Destroy(component, delay); }
void DestroyNow(Entity& entity) { entity.scene().DestroyNow(entity); }

}  // namespace vl
