#include "player/combat/MeleeInput.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Wallrun.h"

namespace vl {

VL_FIELDS(MeleeInput, AttackButton, ComboWindow, attack, rbfps, wallrun, body, legs, reach, cam)

MeleeInput::~MeleeInput() = default;

namespace {

struct MoveStates {
    const char* body;
    const char* legs;  // null: the legs keep what they play
};

MoveStates StatesOf(MeleeInput::Move move) {
    using M = MeleeInput::Move;
    switch (move) {
        case M::Punch1: return {"Punch1", nullptr};
        case M::Punch2: return {"Punch2", nullptr};
        case M::Kick: return {"KickCam", "Kick"};
        case M::SlideKick: return {"SlideKick", "SlideKick"};
        case M::WallKickL: return {"KickCam", "KickL"};
        case M::WallKickR: return {"KickCam", "KickR"};
        case M::AirKickL: return {"TraversalKickLCam", "KickLT"};
        case M::AirKickR: return {"TraversalKickRCam", "KickRT"};
        case M::None: break;
    }
    return {nullptr, nullptr};
}

}  // namespace

void MeleeInput::OnStart() {
    if (!attack) attack = rig::Find<PlayerAttack>(*this);
    if (!rbfps) rbfps = GetInParent<RigidbodyFirstPersonController>();
    if (!wallrun) wallrun = GetInParent<Wallrun>();
    if (const PlayerAttack* a = attack.Get()) {
        if (!body) body = a->PlayerAnim;
        if (!legs) legs = a->legs;
    }
}

void MeleeInput::OnFrame() {
    if (Entity* pivot = reach.Get(); pivot != nullptr && cam)
        pivot->transform().SetLocalRotation(cam->transform().localRotation());
    if (Input::ButtonDown(AttackButton)) Begin(Choose());
}

MeleeInput::Move MeleeInput::Choose() const {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    const PlayerAttack* a = attack.Get();
    if (c == nullptr || a == nullptr) return Move::None;
    // One blow at a time, and none while a move, a roll or a hit reaction has the body.
    if (a->isatk || a->AttackInput || c->IsParkour || c->IsRolling || c->IsHit || a->isChoosingAbility)
        return Move::None;
    if (c->IsWallrunning) {
        const Wallrun* w = wallrun.Get();
        if (w != nullptr && w->isWallL) return Move::WallKickL;
        if (w != nullptr && w->isWallR) return Move::WallKickR;
        return Move::None;
    }
    if (c->IsSliding) return Move::SlideKick;
    if (!c->Grounded()) return leftAirKick_ ? Move::AirKickL : Move::AirKickR;
    const bool following = Time::Now() - lastGroundPress_ <= ComboWindow;
    const int next = following ? (combo_ + 1) % 3 : 0;
    return next == 0 ? Move::Punch1 : next == 1 ? Move::Punch2 : Move::Kick;
}

void MeleeInput::Begin(Move move) {
    const MoveStates states = StatesOf(move);
    if (states.body == nullptr) return;
    if (move == Move::Punch1 || move == Move::Punch2 || move == Move::Kick) {
        combo_ = move == Move::Punch1 ? 0 : move == Move::Punch2 ? 1 : 2;
        lastGroundPress_ = Time::Now();
    }
    if (move == Move::AirKickL || move == Move::AirKickR) leftAirKick_ = !leftAirKick_;
    if (PlayerAttack* a = attack.Get()) a->AttackInput = true;
    if (Animator* b = body.Get()) b->Play(states.body, 0, 0.0f);
    if (Animator* l = legs.Get(); l != nullptr && states.legs != nullptr) l->Play(states.legs, 0, 0.0f);
}

}  // namespace vl
