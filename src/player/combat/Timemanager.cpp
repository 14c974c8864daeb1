/*
 * Keeps Damage_Multiplier as a running sum: each frame OnFrame hands Latch a start and an end
 * condition per bonus, and Latch adds or subtracts the amount. The controller is looked up at
 * creation; without it the movement bonuses stay as they are, while the time-stop bonus and the T
 * and Y keys still work.
 */
#include "player/combat/Timemanager.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "player/combat/SlowTime.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Timemanager, Damage_Multiplier, TimeIsStopped, fpscontroller, Jumpingmultiply, Fastspeedmultiply,
          Parkourmultiply, Wallrunmultiply, Timestopmultiply)
VL_OPERATIONS(Timemanager, StopTime, ContinueTime)

Timemanager::~Timemanager() = default;

Timemanager* Timemanager::instance() {
    static Ref<Timemanager> known;
    if (!known) known = Scene::Find<Timemanager>();
    return known.Get();
}

void Timemanager::OnCreate() {
    if (Entity* player = Scene::FindWithTag("Player")) fpscontroller = player->Get<RigidbodyFirstPersonController>();
}

// The flag remembers that the amount is in the sum: ten airborne frames raise 1.0 to 1.2 once, not
// ten times. When neither condition holds, nothing changes.
void Timemanager::Latch(bool& counted, bool start, bool end, float amount) {
    if (!counted && start) {
        counted = true;
        Damage_Multiplier += amount;
    } else if (counted && end) {
        counted = false;
        Damage_Multiplier -= amount;
    }
}

void Timemanager::OnFrame() {
    if (const RigidbodyFirstPersonController* c = fpscontroller.Get()) {
        const bool grounded = c->Grounded();
        const bool attacking = c->IsAttack;
        const float forward = c->relativeMovementUpdate.z;
        Latch(Jumpingmultiply, !grounded, grounded && !attacking, kBonus);
        // Both conditions need the attack to be over, so an attack freezes this bonus, held or
        // not.
        Latch(Fastspeedmultiply, forward > kFastSpeed && !attacking, forward <= kFastSpeed && !attacking, kBonus);
        Latch(Parkourmultiply, c->IsParkour, !c->Afterparkour && grounded && !attacking, kBonus);
        Latch(Wallrunmultiply, c->IsWallrunning, !c->IsWallrunning && grounded && !attacking, kBonus);
    }
    Latch(Timestopmultiply, TimeIsStopped, !TimeIsStopped, kTimeStopBonus);

    if (Input::Key(KeyCode::kT)) SlowTime::Set(0.1f);
    if (Input::Key(KeyCode::kY)) SlowTime::Set(1.0f);
}

}  // namespace vl
