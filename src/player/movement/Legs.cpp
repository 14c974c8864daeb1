/*
 * Turns animation events into footstep sounds and melee calls. OnStart looks up the controller,
 * the melee part and the source's base pitch, which the event handlers then use. Step1 decides for
 * itself whether a step is heard, while the kick handlers pass straight through to PlayerAttack.
 */
#include "player/movement/Legs.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Legs, pitchvariance)
VL_OPERATIONS(Legs, Step1, StartKick, Endkick, StartSlideKick, EndSlidekick, StartKickR, EndkickR, StartKickL,
              EndkickL, StartKickRT, EndkickRT, StartKickLT, EndkickLT)

void Legs::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    attack_ = rig::Find<PlayerAttack>(*this);
    // Saved once as the fixed centre for later pitch changes; without a source it stays 1.
    if (const AudioSource* source = _AudioSourceFootstep.Get()) pitch = source->pitch();
}

void Legs::Step1() {
    const RigidbodyFirstPersonController* c = c_.Get();
    AudioSource* source = _AudioSourceFootstep.Get();
    if (c == nullptr || source == nullptr || footstep.empty()) return;
    // Steps stay silent in the air, during parkour and at a movement of 1 or less, even if the
    // animation still sends them.
    if (c->relativeMovementUpdate.magnitude() <= 1.0f || !c->Grounded() || c->IsParkour) return;
    source->PlayOneShot(footstep[static_cast<size_t>(Random::Range(0, static_cast<int>(footstep.size())))]);
    // Offset from the saved pitch, not the current one, so steps do not drift: base 1 with
    // variance 0.1 stays within 0.9 to 1.1.
    source->SetPitch(pitch + Random::Range(-pitchvariance, pitchvariance));
}

// Kick events are forwarded as they arrive and no state is kept here, so a start whose end event
// never fires is not closed by this class.
void Legs::StartKick() {
    if (PlayerAttack* a = attack_.Get()) a->StartKick();
}
void Legs::Endkick() {
    if (PlayerAttack* a = attack_.Get()) a->EndKick();
}
void Legs::StartSlideKick() {
    if (PlayerAttack* a = attack_.Get()) a->StartSlideKick();
}
void Legs::EndSlidekick() {
    if (PlayerAttack* a = attack_.Get()) a->EndSlideKick();
}
void Legs::StartKickR() {
    if (PlayerAttack* a = attack_.Get()) a->StartKickR();
}
void Legs::EndkickR() {
    if (PlayerAttack* a = attack_.Get()) a->EndKickR();
}
void Legs::StartKickL() {
    if (PlayerAttack* a = attack_.Get()) a->StartKickL();
}
void Legs::EndkickL() {
    if (PlayerAttack* a = attack_.Get()) a->EndKickL();
}
void Legs::StartKickRT() {
    if (PlayerAttack* a = attack_.Get()) a->StartKickRT();
}
void Legs::EndkickRT() {
    if (PlayerAttack* a = attack_.Get()) a->EndKickRT();
}
void Legs::StartKickLT() {
    if (PlayerAttack* a = attack_.Get()) a->StartKickLT();
}
void Legs::EndkickLT() {
    if (PlayerAttack* a = attack_.Get()) a->EndKickLT();
}

}  // namespace vl
