// Base class of every behaviour attached to an entity: lifecycle hooks, partner look-ups,
// named operations and routines.
#pragma once

#include <cstdint>

#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace vl {

class Entity;
class Transform;
class Scene;
class Collider;  // physics layer
struct Contact;  // physics layer

using RoutineId = std::uint32_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] virtual const TypeInfo& GetType() const = 0;

    [[nodiscard]] Entity& entity() const { return *entity_; }
    // False when the type keeps the empty collision hooks: physics then gathers no contacts for it.
    [[nodiscard]] bool ListensToCollisions() const { return listensToCollisions_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] const std::string& name() const;  // the entity's name

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

    // Partners on this entity, its parents or its children (see Entity).
    template <class T>
    [[nodiscard]] T* Get() const;
    template <class T>
    [[nodiscard]] T* GetInParent() const;
    template <class T>
    [[nodiscard]] T* GetInChildren(bool includeInactive = false) const;

    // Named operations: `op` is the exact name registered with VL_OPERATIONS. An unknown name logs
    // one line and schedules nothing. Scheduled operations run in game time, after the frame ticks.
    bool Schedule(std::string_view op, float delay);
    bool ScheduleRepeating(std::string_view op, float delay, float period);
    void Cancel(std::string_view op);
    void CancelAll();
    [[nodiscard]] bool IsScheduled(std::string_view op) const;
    [[nodiscard]] bool IsScheduled() const;
    // Calls a named operation now; false (and one log line) when the type has no such operation.
    bool CallOperation(std::string_view op, const OperationArg& arg = {});

    // Routines run after the frame ticks until they finish, are stopped, or their component is
    // destroyed or its entity deactivated. The routine runs to its first wait at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Contact& /*contact*/) {}
    virtual void OnCollisionStay(const Contact& /*contact*/) {}
    virtual void OnCollisionExit(const Contact& /*contact*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

private:
    friend class Entity;
    friend class Scene;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and OnDisable still owed
    bool destroyed_ = false;
    bool pendingStart_ = false;
    // Which per-frame hooks the type overrides (set by Entity::Add); the scene ticks it only in those,
    // so a level of thousands of colliders and markers costs nothing per frame for them.
    bool ticksFrame_ = true;
    bool ticksAfterFrame_ = true;
    bool ticksPhysicsStep_ = true;
    bool listensToCollisions_ = true;  // Entity::Add narrows it from the type
    // Where it sits in the scene's component list and each hook list it is in (see Scene).
    uint32_t listSlots_[4] = {};
};

}  // namespace vl

#include "platform/core/Entity.h"

namespace vl {

template <class T>
T* Component::Get() const {
    return entity_->Get<T>();
}
template <class T>
T* Component::GetInParent() const {
    return entity_->GetInParent<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
    return entity_->GetInChildren<T>(includeInactive);
}

}  // namespace vl
