#include "player/movement/FollowTarget.h"

#include "platform/core/Scene.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(FollowTarget, rotationfollow, NormalParent, secondarycamera)

void FollowTarget::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (Entity* top = scene().FindEntityWithTag("Toprotate")) handsWillShake_.Bind(*top);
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
        handsWillShake_.Write(true);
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
    handsWillShake_.Write(false);
}

}  // namespace vl
