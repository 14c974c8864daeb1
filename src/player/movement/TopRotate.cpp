/*
 * Splits its work over two passes: OnFrame mirrors the shaker's offset onto the hands' pivot and
 * eases back to rest, while OnAfterFrame applies requested turns. Both turn requests share the
 * factor t, which goes back to zero in OnFrame once neither flag is set, so a turn after a rest
 * starts gently.
 */
#include "player/movement/TopRotate.h"

#include "platform/core/Time.h"
#include "platform/render/CameraShake.h"
#include "player/movement/PlayerRig.h"

namespace vl {

VL_FIELDS(TopRotate, isrotate, isrotatetowardspoint, ismovetowardsposition, targetrotation, targetlookat, targetmove,
          RotationSpeed, ReturnSpeed, HandsWillShake)

void TopRotate::OnStart() {
    if (CameraShaker* shaker = rig::Find<CameraShaker>(*this)) shake_ = shaker->entity();
}

void TopRotate::OnFrame() {
    const float dt = Time::Delta();
    if (const Entity* shake = shake_.Get()) {
        const Vector3 offset = shake->transform().localPosition();
        Entity* pivot = TopShake.Get();
        if (offset == Vector3::zero()) {
            HandsWillShake = false;
            if (pivot != nullptr) pivot->transform().SetLocalPosition(Vector3::zero());
        } else {
            HandsWillShake = true;
            if (pivot != nullptr) {
                // Half the shake, reversed: a shaker offset of 0.1 m moves the hands by -0.05 m.
                pivot->transform().SetLocalPosition(offset * -0.5f);
                // The quaternion's vector part read as degrees: a deliberately tiny counter-turn.
                const Quaternion q = shake->transform().localRotation();
                pivot->transform().SetLocalRotation(Quaternion::Euler(-0.5f * q.x, -0.5f * q.y, -0.5f * q.z));
            }
        }
    }
    if (ismovetowardsposition) transform().SetLocalPosition(targetmove);
    if (!isrotate && !isrotatetowardspoint) {
        transform().SetLocalRotation(
            Quaternion::Lerp(transform().localRotation(), Quaternion::identity(), Mathf::Clamp01(ReturnSpeed * dt)));
        t = 0.0f;
    }
}

void TopRotate::OnAfterFrame() {
    const float dt = Time::Delta();
    if (isrotate) {
        // t grows while the lerp also starts from the current rotation, so the turn speeds up; at
        // RotationSpeed 2 it reaches 1 after 0.5 s and from then on the pivot sits on the target.
        t += dt * RotationSpeed;
        transform().SetRotation(Quaternion::Lerp(transform().rotation(), targetrotation, Mathf::Clamp01(t)));
    }
    if (isrotatetowardspoint) {
        t += dt * RotationSpeed;
        const Vector3 look = targetlookat - transform().position();
        // A point at the pivot itself gives no direction to look in.
        if (look.sqrMagnitude() > 0.0f)
            transform().SetRotation(
                Quaternion::Lerp(transform().rotation(), Quaternion::LookRotation(look), Mathf::Clamp01(t)));
    }
}

}  // namespace vl
