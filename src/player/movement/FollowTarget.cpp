#include "player/movement/FollowTarget.h"

#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/TopRotate.h"

namespace vl {

VL_FIELDS(FollowTarget, rotationfollow, NormalParent, secondarycamera)

void FollowTarget::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (Entity* top = rig::FindTagged(*this, "Toprotate")) top_ = top->Get<TopRotate>();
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

}  // namespace vl
