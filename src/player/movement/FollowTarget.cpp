#include "player/movement/FollowTarget.h"

#include "platform/render/CameraShake.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/TopRotate.h"

namespace vl {

VL_FIELDS(FollowTarget, rotationfollow, NormalParent, secondarycamera)

void FollowTarget::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (Entity* top = rig::FindTagged(*this, "Toprotate")) top_ = top->Get<TopRotate>();
    shaker_ = rig::Find<CameraShaker>(*this);
    // The hands move between these two parents during play.
    if (Entity* follow = rotationfollow.Get()) follow->transform().ReserveChildren(1);
    if (Entity* parent = NormalParent.Get()) parent->transform().ReserveChildren(1);
}

void FollowTarget::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    if (c == nullptr) return;
    Transform& self = transform();
    if (c->IsWallrunning || c->UsingGun || c->IsSliding) {
        if (Entity* follow = rotationfollow.Get()) {
            if (self.parent() != &follow->transform()) self.SetParent(&follow->transform(), false);
            self.SetLocalRotation(Quaternion::identity());
        }
        if (TopRotate* top = top_.Get()) top->HandsWillShake = true;
        return;
    }
    if (Entity* parent = NormalParent.Get()) {
        if (self.parent() != &parent->transform()) self.SetParent(&parent->transform(), false);
        self.SetLocalPosition(Vector3(0.0f, kArmsHeight, 0.0f));
        const float pitch = rotationfollow ? rotationfollow->transform().localEulerAngles().x : 0.0f;
        const float roll = secondarycamera ? secondarycamera->transform().localEulerAngles().z : 0.0f;
        self.SetLocalRotation(Quaternion::Euler(pitch, 0.0f, roll));
        self.SetLocalScale(Vector3::one());
    }
    if (TopRotate* top = top_.Get()) top->HandsWillShake = false;
}

// The shake moves the eye off its pivot (a shotgun's pellets stack theirs to more than half a metre);
// arms left at the pivot would be seen from behind and the body's top would fill the view. So on the
// usual parent the arms ride the eye's offset too. After the frame: the shaker sets this frame's offset
// in its own after-frame tick, and it is built before the arms, so it ticks first.
void FollowTarget::OnAfterFrame() {
    const CameraShaker* shaker = shaker_.Get();
    const Entity* parent = NormalParent.Get();
    Transform& self = transform();
    if (shaker == nullptr || parent == nullptr || self.parent() != &parent->transform()) return;
    const Transform* pivotParent = shaker->transform().parent();
    Vector3 offset = shaker->shake().CurrentPositionOffset();
    if (pivotParent != nullptr) offset = pivotParent->TransformDirection(offset);
    self.SetLocalPosition(Vector3(0.0f, kArmsHeight, 0.0f) + parent->transform().InverseTransformDirection(offset));
}

}  // namespace vl
