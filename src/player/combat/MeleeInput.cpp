/*
 * Turns button presses into melee moves. Each frame first lets go of a finished disarm, then reads
 * at most one press, picks a move from how the player is moving, and starts it by playing animator
 * states and raising PlayerAttack's `AttackInput`. Choosing changes nothing; the combo and
 * left/right memory is written only when a move begins, so a refused press leaves it alone. A
 * disarm has its own path, because it also stuns and hurts an enemy and freezes the player until
 * the move ends.
 */
#include "player/combat/MeleeInput.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Wallrun.h"

namespace vl {

VL_FIELDS(MeleeInput, AttackButton, BashKey, DisarmKey, ComboWindow, DisarmReach, DisarmDamage, DisarmStun, attack,
          rbfps, wallrun, body, legs, reach, cam)

MeleeInput::~MeleeInput() = default;

namespace {

struct MoveStates {
    const char* body;
    const char* legs;  // null: the legs keep what they play
};

// A null body state means there is nothing to play, and Begin drops such a move; that is how a
// refused choice ends.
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
        case M::BashLeft: return {"BashLeft", nullptr};
        case M::BashRight: return {"BashRight", nullptr};
        case M::Disarm:  // the state comes from the enemy's gun
        case M::None: break;
    }
    return {nullptr, nullptr};
}

}  // namespace

void MeleeInput::OnStart() {
    // Found first, because the two animators below are taken from it when left unset.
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
    // Comes before the input, so a press in the frame a disarm ends is not refused on its account.
    ReleaseAfterDisarm();
    if (Input::ButtonDown(AttackButton)) Begin(Choose());
    else if (Input::KeyDown(BashKey)) Begin(ChooseBash());
    else if (Input::KeyDown(DisarmKey))
        if (EnemyActionEntry* enemy = DisarmTarget()) Disarm(*enemy);
}

// One blow at a time, and none while a move, a roll or a hit reaction has the body.
bool MeleeInput::MayStartBlow() const {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    const PlayerAttack* a = attack.Get();
    // Choose and ChooseBash use the controller unchecked after this test passes, so the null check
    // here must stay.
    if (c == nullptr || a == nullptr) return false;
    return !(a->isatk || a->AttackInput || c->IsParkour || c->IsRolling || c->IsHit || a->isChoosingAbility ||
             disarmState_ != nullptr);
}

MeleeInput::Move MeleeInput::ChooseBash() const {
    if (!MayStartBlow()) return Move::None;
    const RigidbodyFirstPersonController* c = rbfps.Get();
    // A bash needs the feet under it: a slide, a wall run or the air have their own kicks.
    if (c->IsWallrunning || c->IsSliding || !c->Grounded()) return Move::None;
    // `leftBash_` holds the side of the last bash, so sides alternate.
    return leftBash_ ? Move::BashRight : Move::BashLeft;
}

EnemyActionEntry* MeleeInput::DisarmTarget() {
    if (ChooseBash() == Move::None) return nullptr;  // the same footing as a bash
    const Entity* eye = cam.Get();
    if (eye == nullptr) return nullptr;
    // Half the reach serves as both radius and forward offset: a reach of 2 gives a sphere of
    // radius 1 centred 1 m ahead, spanning from the eye to 2 m out.
    const float radius = DisarmReach * 0.5f;
    const Vector3 origin = eye->transform().position();
    overlap_.clear();
    Physics::OverlapSphere(origin + eye->transform().forward() * radius, radius, overlap_);
    EnemyActionEntry* nearest = nullptr;
    float nearestSqr = 0.0f;
    for (Collider* c : overlap_) {
        if (c == nullptr || c->isTrigger || !c->entity().CompareTag("enemy")) continue;
        EnemyActionEntry* enemy = c->entity().Get<EnemyActionEntry>();
        // An enemy that offers no disarm state is passed over, so a farther one that does can
        // still be picked.
        if (enemy == nullptr || enemy->DisarmState() == nullptr) continue;
        // Measured from the eye, not from the sphere's centre, so the enemy closest to the player
        // wins.
        const float sqr = (c->entity().transform().position() - origin).sqrMagnitude();
        // Ties keep the first found; the overlap comes back in a fixed order.
        if (nearest == nullptr || sqr < nearestSqr) {
            nearest = enemy;
            nearestSqr = sqr;
        }
    }
    return nearest;
}

void MeleeInput::Disarm(EnemyActionEntry& enemy) {
    const char* state = enemy.DisarmState();
    if (state == nullptr) return;
    enemy.Action(DisarmStun);
    if (EnemyDamageEntry* health = enemy.entity().Get<EnemyDamageEntry>()) health->GetDamage(DisarmDamage);
    // Blocks further blows through MayStartBlow for as long as it stays set.
    if (PlayerAttack* a = attack.Get()) a->AttackInput = true;
    // The move holds the player where it stands; its clip's last hook lets go.
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->canrotate = false;
    if (Rigidbody* r = GetInParent<Rigidbody>()) {
        // Cleared so that no old speed is left to carry on when the body is freed.
        r->SetVelocity(Vector3::zero());
        r->isKinematic = true;
    }
    if (Animator* b = body.Get()) b->Play(state, 0, 0.0f);
    // Only the pointer is kept and it is read on later frames, so the text from DisarmState must
    // outlive this call.
    disarmState_ = state;
    disarmSeen_ = false;
}

// The clip lets go through its hook; should its state end without it (another state cut in), the
// player is let go here, so a disarm never leaves the body frozen.
void MeleeInput::ReleaseAfterDisarm() {
    if (disarmState_ == nullptr) return;
    const Animator* b = body.Get();
    const bool playing = b != nullptr && b->GetCurrentStateInfo(0).IsName(disarmState_);
    if (playing) {
        disarmSeen_ = true;
        return;
    }
    // One frame of grace: if the state is not playing on the first check, the flag is set and the
    // player stays held; if it is still not playing on the next, the player is let go. Without an
    // animator there is no wait.
    if (!disarmSeen_ && b != nullptr) {
        disarmSeen_ = true;  // the state starts on the animator's next update
        return;
    }
    disarmState_ = nullptr;
    Rigidbody* r = GetInParent<Rigidbody>();
    // The clip's hook may have let go already, so only what is still held is undone.
    if (r != nullptr && r->isKinematic) r->isKinematic = false;
    if (RigidbodyFirstPersonController* c = rbfps.Get(); c != nullptr && !c->canrotate) c->canrotate = true;
}

// The order decides: wall run, then slide, then air, then the ground combo.
MeleeInput::Move MeleeInput::Choose() const {
    if (!MayStartBlow()) return Move::None;
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (c->IsWallrunning) {
        const Wallrun* w = wallrun.Get();
        if (w != nullptr && w->isWallL) return Move::WallKickL;
        if (w != nullptr && w->isWallR) return Move::WallKickR;
        // A wall run with no known side gives no blow rather than falling through to the air
        // kicks.
        return Move::None;
    }
    if (c->IsSliding) return Move::SlideKick;
    if (!c->Grounded()) return leftAirKick_ ? Move::AirKickL : Move::AirKickR;
    const bool following = Time::Now() - lastGroundPress_ <= ComboWindow;
    // Inside the window the chain runs 0, 1, 2 and back to 0, as (2 + 1) % 3 = 0; a late press
    // starts again at Punch1.
    const int next = following ? (combo_ + 1) % 3 : 0;
    return next == 0 ? Move::Punch1 : next == 1 ? Move::Punch2 : Move::Kick;
}

void MeleeInput::Begin(Move move) {
    const MoveStates states = StatesOf(move);
    if (states.body == nullptr) return;
    // Only ground blows move the chain and its clock, so a bash or air kick in between neither
    // advances nor resets it.
    if (move == Move::Punch1 || move == Move::Punch2 || move == Move::Kick) {
        combo_ = move == Move::Punch1 ? 0 : move == Move::Punch2 ? 1 : 2;
        lastGroundPress_ = Time::Now();
    }
    if (move == Move::AirKickL || move == Move::AirKickR) leftAirKick_ = !leftAirKick_;
    if (move == Move::BashLeft || move == Move::BashRight) leftBash_ = move == Move::BashLeft;
    if (PlayerAttack* a = attack.Get()) a->AttackInput = true;
    // Started at time 0, so a repeated move plays from its beginning.
    if (Animator* b = body.Get()) b->Play(states.body, 0, 0.0f);
    if (Animator* l = legs.Get(); l != nullptr && states.legs != nullptr) l->Play(states.legs, 0, 0.0f);
}

}  // namespace vl
