// The live world: entities, their components and ticks, deferred destruction, named operations
// and routines. One scene is current at a time; loading another replaces its content (see SceneManager).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"

namespace vl {

struct OperationInfo;

// Per-scene engine services (physics world, audio listener...) ticked by the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Before the components' physics-step ticks of each fixed step.
    virtual void BeginFixedStep() {}
    // After the components' physics-step ticks of each fixed step.
    virtual void FixedStep(float /*fixedDelta*/) {}
    // After the frame's deferred destroys, before rendering.
    virtual void EndFrame() {}
};

// Told what each piece of a frame cost, for a profile split by owner: a component's ticks, named
// operations, routine steps and lifecycle hooks, and each system's steps; a call made inside another
// counts for the outer one. The game sets none; the scene then only tests for it.
class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual void Ticked(const TypeInfo& type, double microseconds) = 0;
    virtual void Stepped(std::type_index system, double microseconds) = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] static Scene& Current();
    [[nodiscard]] static Scene* CurrentOrNull();

    // Look-ups in the current scene; inactive objects only when asked.
    template <class T>
    [[nodiscard]] static T* Find(bool includeInactive = false) {
        return Current().FindComponent<T>(includeInactive);
    }
    template <class T>
    static void FindAll(std::vector<T*>& out, bool includeInactive = false) {
        Current().FindComponents<T>(out, includeInactive);
    }
    // An active entity by name, or a path of names from a root ("Player/Camera").
    [[nodiscard]] static Entity* Find(std::string_view nameOrPath) { return Current().FindEntity(nameOrPath); }
    [[nodiscard]] static Entity* FindWithTag(std::string_view tag) { return Current().FindEntityWithTag(tag); }
    static void FindAllWithTag(std::string_view tag, std::vector<Entity*>& out) {
        Current().FindEntitiesWithTag(tag, out);
    }

    template <class T>
    [[nodiscard]] T* FindComponent(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || c->destroyed_ || (!includeInactive && !c->entity_->activeInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || c->destroyed_ || (!includeInactive && !c->entity_->activeInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
    [[nodiscard]] Entity* FindEntity(std::string_view nameOrPath, bool includeInactive = false) const;
    [[nodiscard]] Entity* FindEntityWithTag(std::string_view tag) const;
    void FindEntitiesWithTag(std::string_view tag, std::vector<Entity*>& out) const;

    Entity& CreateEntity(std::string name, Transform* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` game seconds; children go with their parent.
    void Destroy(Entity& entity, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Destroys at once: OnDisable and OnDestroy run now and every Ref reads null from here on.
    void DestroyNow(Entity& entity);
    void DestroyNow(Component& component);
    // The component's first tick runs again the next time it is active and enabled, as a fresh copy's
    // would: a pooled copy handed out again starts over instead of carrying on from its last use.
    void ReplayFirstTick(Component& component);
    void KeepAcrossLoads(Entity& entity);
    // While the world is paused only the interface runs: components on or below entities marked to
    // tick while paused keep their ticks, routines and named operations run, physics does not step.
    // Each holder (the pause menu, an open shop, an advert) holds it on its own account, and it runs
    // again once none holds it. A scene change lets every hold go.
    void HoldWorld(const void* holder, bool held);
    void SetWorldPaused(bool paused) { HoldWorld(this, paused); }
    [[nodiscard]] bool worldPaused() const { return !worldHolders_.empty(); }
    void TickWhileWorldPaused(Entity& entity);

    // Creation ticks of components added inside a batch wait until the outermost batch ends,
    // so a template's components can find each other in OnCreate.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    void SetIdentity(std::string name, int buildIndex) {
        name_ = std::move(name);
        buildIndex_ = buildIndex;
    }
    [[nodiscard]] const std::vector<Entity*>& roots() const { return roots_; }
    [[nodiscard]] size_t EntityCount() const { return entities_.size() - entityHoles_; }
    [[nodiscard]] size_t ComponentCount() const;
    // Components visited by each per-frame hook (destroyed ones until the end of the frame): only those
    // whose type overrides the hook, so the per-frame work of a scene can be checked without a clock.
    [[nodiscard]] size_t FrameTickedCount() const { return frameTicks_.size() - listHoles_[kFrameList]; }
    [[nodiscard]] size_t AfterFrameTickedCount() const {
        return afterFrameTicks_.size() - listHoles_[kAfterFrameList];
    }
    [[nodiscard]] size_t PhysicsStepTickedCount() const { return physicsTicks_.size() - listHoles_[kPhysicsList]; }

    template <class S>
    S& System() {
        for (auto& [type, system] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S&>(*system);
        auto system = std::make_unique<S>(*this);
        S& ref = *system;
        systems_.emplace_back(std::type_index(typeid(S)), std::move(system));
        return ref;
    }
    template <class S>
    [[nodiscard]] S* FindSystem() const {
        for (auto& [type, system] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
        return nullptr;
    }

    // Null stops the timing; the timer must outlive its use.
    void SetTickTimer(TickTimer* timer) { tickTimer_ = timer; }

    // Engine side: one phase of the frame each.
    void RunStarts();
    void RunPhysicsStep(float fixedDelta);
    void RunFrameTicks();
    void RunScheduled();
    void RunAfterFrameTicks();
    void RunEndOfFrame();
    void UnloadForSceneChange();
    void QuitAll();
    void DestroyAll();

    // Component side (see Component).
    bool Schedule(Component& c, std::string_view op, float delay, float period, bool repeating);
    void Cancel(const Component& c, std::string_view op);
    void CancelAll(const Component& c);
    [[nodiscard]] bool IsScheduled(const Component& c, std::string_view op) const;
    RoutineId StartRoutine(Component& c, Routine routine);
    void StopRoutine(const Component& c, RoutineId id);
    void StopAllRoutines(const Component& c);
    void OnComponentAdded(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnEntityParentChanged(Entity& e);
    void OnEntityActiveChanged(Entity& e, bool nowActive);

private:
    // Whether the component's ticks run now: always, unless the world is paused and the component is
    // not part of the interface.
    [[nodiscard]] bool TicksNow(const Component& c) const;
    template <class Call, class Report>
    void Timed(Call&& call, Report&& report);
    template <class Call>
    void TimedTick(const Component& c, Call&& call);
    template <class Call>
    void TimedStep(size_t system, Call&& call);
    struct ScheduledOp {
        Ref<Component> target;
        const OperationInfo* op = nullptr;
        double due = 0.0;
        float period = 0.0f;
        int notBeforeFrame = 0;  // never in the frame it was scheduled in
        bool repeating = false;
        bool alive = true;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine routine;
        RoutineId id = 0;
        bool stopped = false;  // never resumed again; its frame goes once no routine is running
    };
    struct PendingDestroy {
        Ref<Entity> entity;
        Ref<Component> component;
        double due = 0.0;
    };

    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void TearDown(Entity& entity);
    void TearDownComponent(Component& c);
    void Bury(Entity& entity);
    void CollectGarbage();
    void LeaveComponentLists(Component& c);
    void EraseDoomedRoots();
    void CloseHoles();

    // The component list and the hook lists, as indexed in Component::listSlots_.
    enum : size_t { kAllList, kFrameList, kAfterFrameList, kPhysicsList, kListCount };
    void StopRoutinesOf(const Entity& entity);
    void EndRoutine(RunningRoutine& r);
    void ResumeRoutine(size_t index);
    void PruneRoutines();

    Scene* previous_ = nullptr;
    std::string name_;
    int buildIndex_ = -1;
    // Creation order; null where one was freed. Freeing leaves a hole and the holes close only once
    // they are a quarter of the list, so the end of a frame costs what it destroyed, not what the
    // scene holds, and every list keeps its order.
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
    std::vector<Component*> components_;  // tick order; null where destroyed, like the hook lists
    // The components whose type overrides each hook, in the same order.
    std::vector<Component*> frameTicks_;
    std::vector<Component*> afterFrameTicks_;
    std::vector<Component*> physicsTicks_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingCreate_;
    std::vector<PendingDestroy> destroyQueue_;
    // Torn down since the end of the last frame, in teardown order; their memory goes then.
    std::vector<Entity*> doomedEntities_;
    std::vector<Entity*> doomedRoots_;
    std::vector<Component*> doomedComponents_;
    std::vector<Entity*> doomedOwners_;  // entities that lost a component alone; kept to reuse its storage
    size_t entityHoles_ = 0;
    size_t listHoles_[kListCount] = {};
    std::vector<Entity*> teardownScratch_;  // subtrees being torn down, innermost last
    std::vector<ScheduledOp> scheduled_;
    std::vector<RunningRoutine> routines_;
    std::vector<std::unique_ptr<Entity>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    TickTimer* tickTimer_ = nullptr;
    int timedDepth_ = 0;  // timed calls running now
    RoutineId nextRoutineId_ = 1;
    int routineDepth_ = 0;  // routines executing right now (a routine may start another)
    int batchDepth_ = 0;
    bool garbage_ = false;
    std::vector<const void*> worldHolders_;
};

void Destroy(Entity& entity, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);
void DestroyNow(Entity& entity);

}  // namespace vl
