#include "player/movement/MovementSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Sliding.h"

namespace vl {

VL_FIELDS(MovementSounds, dashSpeedThreshold)

namespace {

void Loop(const Ref<AudioSource>& source, bool on) {
    AudioSource* s = source.Get();
    if (s == nullptr) return;
    s->SetLoop(true);
    if (on && !s->isPlaying())
        s->Play();
    else if (!on && s->isPlaying())
        s->Stop();
}

void Once(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

}  // namespace

void MovementSounds::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (RigidbodyFirstPersonController* c = c_.Get()) slide_ = c->entity().GetInChildren<Sliding>(true);
}

void MovementSounds::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    if (c == nullptr) return;
    // Only a ground jump raises AfterJump.
    if (c->AfterJump && !wasAfterJump_) Once(jumpSound);
    wasAfterJump_ = c->AfterJump;

    // The dash sets the sideways velocity in the frame that raises IsDodge; whichever of the two ticks
    // first, the frame that first sees the flag also sees the velocity.
    if (c->IsDodge && !wasDodge_) {
        const Vector3 local = c->transform().InverseTransformDirection(c->Velocity());
        if (Mathf::Abs(local.x) >= dashSpeedThreshold) Once(dashSound);
    }
    wasDodge_ = c->IsDodge;

    Loop(wallrunSound, c->IsWallrunning);
    const Sliding* slide = slide_.Get();
    Loop(slideSound, slide != nullptr && slide->isslide);
}

}  // namespace vl
