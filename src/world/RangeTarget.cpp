/*
 * Counts and sums every hit, drops the plate at the first one and schedules its rise, while
 * OnFrame turns the plate towards the angle `down` asks for.
 */
#include "world/RangeTarget.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "player/combat/NewPlayer.h"

namespace vl {

VL_FIELDS(RangeTarget, plate, FallAngle, TurnSpeed, RiseDelay, down, hits, damageTaken)
VL_OPERATIONS(RangeTarget, Rise)

RangeTarget::~RangeTarget() = default;

void RangeTarget::GetDamage(float damage) {
    ++hits;
    damageTaken += damage;
    // A hit on a fallen plate still counts but does not extend its time lying down.
    if (!down) {
        down = true;
        Schedule("Rise", RiseDelay);
    }
    if (!shooter_) shooter_ = Scene::Find<NewPlayer>();
    if (NewPlayer* player = shooter_.Get()) player->HitmarkerHit();
}

void RangeTarget::Rise() { down = false; }

void RangeTarget::OnFrame() {
    Entity* p = plate.Get();
    if (p == nullptr) return;
    // With the defaults, 80 degrees at 480 per second take a sixth of a second.
    angle_ = Mathf::MoveTowards(angle_, down ? FallAngle : 0.0f, TurnSpeed * Time::Delta());
    p->transform().SetLocalRotation(Quaternion::Euler(angle_, 0.0f, 0.0f));
}

}  // namespace vl
