/*
 * Tracks the stuck flag through a pooled object's life: Stuck raises it and schedules Disable,
 * which deactivates the entity. Reuse, enabling and disabling each clear the flag, so the next
 * throw does not start out stuck.
 */
#include "player/combat/Throwables.h"

#include "platform/core/Entity.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

VL_FIELDS(Throwables, rb, stuck)
VL_OPERATIONS(Throwables, OnObjectReuse, Stuck, Disable, OnEnabled, OnDisabled)

Throwables::~Throwables() = default;

void Throwables::OnCreate() { rb = Get<Rigidbody>(); }

void Throwables::OnEnable() { OnEnabled(); }
void Throwables::OnDisable() { OnDisabled(); }

void Throwables::OnObjectReuse() { stuck = false; }

void Throwables::Stuck() {
    stuck = true;
    Schedule("Disable", kStuckTime);
}

void Throwables::Disable() {
    entity().SetActive(false);
    stuck = false;
}

void Throwables::OnEnabled() {
    // The body is optional; without one only the flag is reset.
    if (Rigidbody* body = rb.Get()) body->WakeUp();
    stuck = false;
}

void Throwables::OnDisabled() {
    if (Rigidbody* body = rb.Get()) body->Sleep();
    stuck = false;
}

}  // namespace vl
