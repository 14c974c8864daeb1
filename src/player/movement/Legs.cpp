#include "player/movement/Legs.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "player/movement/PartnerField.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Legs, pitchvariance)
VL_OPERATIONS(Legs, Step1, StartKick, Endkick, StartSlideKick, EndSlidekick, StartKickR, EndkickR, StartKickL,
              EndkickL, StartKickRT, EndkickRT, StartKickLT, EndkickLT)

void Legs::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (RigidbodyFirstPersonController* c = c_.Get()) {
        if (Component* attack = FindComponentByTypeName(c->entity(), "PlayerAttack")) attack_ = *attack;
    }
    if (const AudioSource* source = _AudioSourceFootstep.Get()) pitch = source->pitch();
}

void Legs::Step1() {
    const RigidbodyFirstPersonController* c = c_.Get();
    AudioSource* source = _AudioSourceFootstep.Get();
    if (c == nullptr || source == nullptr || footstep.empty()) return;
    if (c->relativeMovementUpdate.magnitude() <= 1.0f || !c->Grounded() || c->IsParkour) return;
    source->PlayOneShot(footstep[static_cast<size_t>(Random::Range(0, static_cast<int>(footstep.size())))]);
    source->SetPitch(pitch + Random::Range(-pitchvariance, pitchvariance));
}

void Legs::Melee(const char* operation) {
    if (Component* attack = attack_.Get()) attack->CallOperation(operation);
}

void Legs::StartKick() { Melee("StartKick"); }
void Legs::Endkick() { Melee("EndKick"); }
void Legs::StartSlideKick() { Melee("StartSlideKick"); }
void Legs::EndSlidekick() { Melee("EndSlideKick"); }
void Legs::StartKickR() { Melee("StartKickR"); }
void Legs::EndkickR() { Melee("EndKickR"); }
void Legs::StartKickL() { Melee("StartKickL"); }
void Legs::EndkickL() { Melee("EndKickL"); }
void Legs::StartKickRT() { Melee("StartKickRT"); }
void Legs::EndkickRT() { Melee("EndKickRT"); }
void Legs::StartKickLT() { Melee("StartKickLT"); }
void Legs::EndkickLT() { Melee("EndKickLT"); }

}  // namespace vl
