/*
 * Passes a component's requests on to its entity and scene. Scheduling and routines go to the
 * scene with the component as their owner, while CallOperation looks the name up in the type and
 * runs it directly.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace vl {

// entity_ is still null while the component is being constructed, so these accessors cannot be
// used in a constructor.
Transform& Component::transform() const { return entity_->transform(); }
Scene& Component::scene() const { return entity_->scene(); }
const std::string& Component::name() const { return entity_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    // Stored before the scene is told, so isActiveAndEnabled already gives the new answer during
    // that call.
    enabled_ = enabled;
    entity_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && entity_->activeInHierarchy(); }

bool Component::Schedule(std::string_view op, float delay) { return scene().Schedule(*this, op, delay, 0.0f, false); }

bool Component::ScheduleRepeating(std::string_view op, float delay, float period) {
    return scene().Schedule(*this, op, delay, period, true);
}

void Component::Cancel(std::string_view op) { scene().Cancel(*this, op); }
void Component::CancelAll() { scene().CancelAll(*this); }
bool Component::IsScheduled(std::string_view op) const { return scene().IsScheduled(*this, op); }
bool Component::IsScheduled() const { return scene().IsScheduled(*this, {}); }

bool Component::CallOperation(std::string_view op, const OperationArg& arg) {
    const OperationInfo* info = GetType().FindOperation(op);
    if (info == nullptr) {
        Log::Warn(GetType().Name() + " has no operation '" + std::string(op) + "'");
        return false;
    }
    // Runs before CallOperation returns, with no check of enabled_ or the entity's active state.
    info->call(*this, arg);
    return true;
}

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(*this, id); }
void Component::StopAllRoutines() { scene().StopAllRoutines(*this); }

}  // namespace vl
