/*
 * Starts, sustains and ends a wall run in one frame pass over the side sensors and the
 * controller's state. While isWallL or isWallR is set, the body's velocity is rewritten each frame
 * from a direction that blends from the entry heading into a level one. The jump and stop rules
 * come after that and just clear the flags; the next frame then restores mass, IsWallrunning and
 * the animator bools.
 */
#include "player/movement/Wallrun.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Wallrun, Walljumpupforce, walljumpforwardforce, isWallL, isWallR, canWallrun, magnitude)
VL_OPERATIONS(Wallrun, BoostUpLow, BoostUpHigh, Canwallrun)

namespace {

constexpr float kWallPull = 1000.0f;  // N, times frame time: a gentle pull towards a near wall
constexpr float kMinRunSpeed = 10.0f;
constexpr float kMaxRunSpeed = 15.0f;

bool Reports(const Ref<DetectObstruction>& sensor) { return sensor && sensor->Obstruction; }

}  // namespace

// t2 is the blend rate from the entry direction to the level one: 5 per second finishes in 0.2 s,
// 1.5 in about 0.67 s. The next run start picks its own value again.
void Wallrun::BoostUpLow() { t2 = 5.0f; }
void Wallrun::BoostUpHigh() { t2 = 1.5f; }
void Wallrun::Canwallrun() { canWallrun = true; }

void Wallrun::OnCreate() {
    c_ = Get<RigidbodyFirstPersonController>();
    rb_ = Get<Rigidbody>();
    attack_ = rig::Find<PlayerAttack>(*this);
    if (Entity* tagged = rig::FindTagged(*this, "Wallrunanim")) wallrunanim = tagged->Get<Animator>();
}

void Wallrun::OnStart() {
    // The attack component may be added after this one was created.
    if (!attack_) attack_ = rig::Find<PlayerAttack>(*this);
}

void Wallrun::SetSideBool(const char* name, bool value) {
    if (Animator* a = Player.Get()) a->SetBool(name, value);
    if (Animator* a = wallrunanim.Get()) a->SetBool(name, value);
}

void Wallrun::SetSideBools(bool left, bool right) {
    SetSideBool("IsWallL", left);
    SetSideBool("IsWallR", right);
}

void Wallrun::EndRun() {
    c_->AfterWallrun();
    isWallL = false;
    isWallR = false;
}

void Wallrun::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    Rigidbody* rb = rb_.Get();
    if (c == nullptr || rb == nullptr) return;
    const float dt = Time::Delta();
    const bool grounded = c->Grounded();
    const float vertical = Input::Axis("Vertical");
    Transform& body = transform();

    if (grounded) delay = false;
    // Recomputed each frame, so a value set by Canwallrun or the slide lasts until this line runs
    // again.
    canWallrun = !(grounded || c->IsLaddering || c->afterwallrun);
    if (c->IsMonkeyBarring) {
        c->StopAfterWallrun();
        canWallrun = true;
    }

    const bool finish = Reports(WallrunFinish);
    if (finish != checkit) {
        checkit = finish;
        // delay is armed when the finish sensor clears, and landing resets it, so the first
        // contact in the air does not end a run but the next one does.
        if (!finish) delay = true;
    }

    if (!c->afterwallrun && !c->IsSliding) {
        if (Reports(RightObsPre) && !grounded) rb->AddRelativeForce(Vector3::right() * (dt * kWallPull));
        if (Reports(LeftObsPre) && !grounded) rb->AddRelativeForce(Vector3::left() * (dt * kWallPull));
    }

    if (!grounded && vertical > 0.1f && canWallrun && c->relativeMovementUpdate.z > 3.0f && !c->IsParkour &&
        !c->IsAttack) {
        const auto start = [&](bool left) {
            if (CameraShaker* shaker = rig::Shaker(*this, shaker_)) shaker->ShakeOnce(3.0f, 4.0f, 0.2f, 0.5f, Vector3(0.15f, 0.0f, 0.0f), Vector3::zero());
            isWallL = left;
            isWallR = !left;
            // Entering at 6 m/s runs at 10, entering at 20 runs at 15.
            magnitude = Mathf::Clamp(rb->velocity().magnitude(), kMinRunSpeed, kMaxRunSpeed);
            startwallrunpos = body.position();
            initiadir = rb->velocity().normalized();
            t = 0.0f;
            SetSideBool(left ? "IsWallL" : "IsWallR", true);
            // A falling entry levels out quickly; a rising one keeps its climb longer.
            t2 = c->relativeMovementUpdate.y < 0.0f ? 5.0f : 1.5f;
        };
        // The other side's stop sensor must be clear, and !isWallL keeps a run in progress from
        // restarting its blend each frame.
        if (Reports(LeftObs) && !Reports(RightObsStop) && !grounded && !c->IsSliding && !isWallL) start(true);
        if (Reports(RightObs) && !Reports(LeftObsStop) && !grounded && !c->IsSliding && !isWallR) start(false);
    }

    if (isWallL || isWallR) {
        startwallrunpos = body.position() - c->relativeTransform;
        // The position cancels out, leaving the direction of relativeTransform.
        newdirection = (body.position() - startwallrunpos).normalized();
        t += t2 * dt;
        dir = Vector3::Lerp(initiadir, Vector3(newdirection.x, 0.0f, newdirection.z), Mathf::Clamp01(t));
        const Vector3 press = isWallL ? -body.right() : body.right();
        // press adds 1 m/s towards the wall, so the body stays against it.
        rb->SetVelocity(dir * magnitude + press);
        rb->mass = kWallrunMass;
        c->IsWallrunning = true;
    } else {
        rb->mass = kNormalMass;
        c->IsWallrunning = false;
        SetSideBools(false, false);
    }

    const bool jump = Input::KeyDown(KeyCode::kSpace);
    for (bool left : {true, false}) {
        const bool onSide = left ? isWallL : isWallR;
        if (!(jump && onSide && !grounded)) continue;
        // Clearing both flags makes the second pass skip, so one press launches once.
        isWallL = false;
        isWallR = false;
        c->AfterWallrun();
        canWallrun = true;
        const Vector3 view = cam ? cam->transform().forward() : body.forward();
        rb->SetVelocity(body.up() * Walljumpupforce + view * walljumpforwardforce);
    }

    // Starting needs more than 3 m/s forward but stopping waits for less than 0.1, so a slowing
    // run does not drop out and restart.
    const bool stopRule = (Reports(WallrunFinish) && delay) || c->CanPunch || (attack_ && attack_->isatk) ||
                          vertical <= 0.1f || c->relativeMovementUpdate.z < 0.1f;
    if (isWallL && (!Reports(LeftObsStop) || stopRule)) EndRun();
    if (isWallR && (!Reports(RightObsStop) || stopRule)) EndRun();

    if ((c->IsHit && (isWallL || isWallR)) || c->IsParkour) EndRun();
}

}  // namespace vl
