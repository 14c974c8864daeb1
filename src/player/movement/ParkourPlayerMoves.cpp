// ParkourPlayer's traversal moves: detection and start requests, the spline travel shared by vaults,
// climbs, jump pads and side bars, ladders, monkey bars, zipline riding and the end of a move.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/BezierSpline.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "player/movement/ClimbObject.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Sliding.h"
#include "player/movement/TopRotate.h"

namespace vl {

// The strings handed to Schedule in the moves match names in the operations list after these
// fields, so renaming one means changing both.
VL_FIELDS(ParkourPlayer, travelTimevault, travelTimevault2, travelTimevault3, travelTimeclimb, travelTimeJumpPad,
          traveltimeBar, ZiplineSpeed, JumpPadUpMultiplier, JumpPadSpeedMultiplier, LadderClimbSpeed, LadderClimbAcceleration,
          canvault,
          canclimb, VaultSplineDefaultLoc, Vault2SplineDefaultLoc, Vault3SplineDefaultLoc, ClimbSplineDefaultLoc,
          JumpPadSplineDefaultLoc, CanVault, CanVault2, CanVault3, CanClimb, CanJumpPad, CanLadder, CancelParkour,
          splinedefaultlocation, currenttraveltime, progress, speed, SplineIsPlayerParent, RotateWithSpline,
          TravelbySpeed, Cameradoesnotgoback, LadderStartYLocation, CanLadderTimer, t, IsFast, IsAfterBar,
          isleftbar, isrightbar, CanLeftBar, CanRightBar, ypos_sidebar, MonkeyBarDetectCheckit, MonkeyBarDetected,
          CanMonkeyBar, MonkeybarJumpTimer, ZiplineDistance, IsZiplineOpposite)
VL_OPERATIONS(ParkourPlayer, Boost, BoostZipline, AfterBar, BoostMonkeyBar, MonkeyBarTimer, CannotBar)

namespace {

// A missing sensor counts as feeling nothing. An unset Mid therefore rules out the first vault,
// while an unset Checkmid simply does not veto it.
bool Reports(const Ref<DetectObstruction>& sensor) {
    const DetectObstruction* s = sensor.Get();
    return s != nullptr && s->Obstruction;
}

// The level object a sensor last felt (element 0 of its object list), or null.
Entity* FirstObject(const Ref<DetectObstruction>& sensor) {
    const DetectObstruction* s = sensor.Get();
    return s != nullptr && !s->Object.empty() ? s->Object[0].Get() : nullptr;
}

Quaternion YawOnly(const Quaternion& q) { return Quaternion::Euler(0.0f, q.eulerAngles().y, 0.0f); }

void CrossFade(const Ref<Animator>& anim, const char* state, float duration, float offset = 0.0f) {
    if (Animator* a = anim.Get()) a->CrossFade(state, duration, 0, offset);
}

}  // namespace

// Has to run while the splines still hang on the player at rest, because EndMove puts each one
// back at the position recorded here. A spline that is not set leaves its recorded position as it
// was.
void ParkourPlayer::InitMoves() {
    arms_ = Get<Animator>();
    if (RigidbodyFirstPersonController* c = c_.Get()) parenttransform = c->entity();
    const auto rest = [](const Ref<BezierSpline>& spline, Vector3& out) {
        if (const BezierSpline* s = spline.Get()) out = s->transform().localPosition();
    };
    rest(VaultSpline, VaultSplineDefaultLoc);
    rest(VaultSpline2, Vault2SplineDefaultLoc);
    rest(VaultSpline3, Vault3SplineDefaultLoc);
    rest(ClimbSpline, ClimbSplineDefaultLoc);
    rest(JumppadSpline, JumpPadSplineDefaultLoc);
}

// Moves the body directly, which works because the ladder start made it kinematic. The hold point
// supplies x, z and the facing, while the height is kept in LadderStartYLocation.
void ParkourPlayer::LadderHold() {
    Entity* ladder = LadderLocRot.Get();
    RigidbodyFirstPersonController* c = c_.Get();
    if (!Laddering || ladder == nullptr || c == nullptr) return;
    if (TopRotate* top = top_.Get()) {
        top->isrotate = true;
        top->targetrotation = ladder->transform().rotation();
    }
    const float dt = Time::Delta();
    // Climbing: the hold height follows the stick, so the top exit and the ground drop can be reached.
    // The climb picks up over the first rungs and stops as soon as the stick lets go.
    const float v = Input::Axis("Vertical");
    // Half stick or less counts as no input. At the default speed a stick of 0.6 asks for 4.5 m/s
    // and a full one for 7.5 m/s.
    const float want = Mathf::Abs(v) > 0.5f ? v * LadderClimbSpeed : 0.0f;
    // With the defaults, full speed is reached after 7.5 / 30 = 0.25 s; letting go sets the rate
    // to zero without slowing down first.
    ladderClimbRate_ = want == 0.0f ? 0.0f : Mathf::MoveTowards(ladderClimbRate_, want, LadderClimbAcceleration * dt);
    LadderStartYLocation += ladderClimbRate_ * dt;
    Transform& body = c->transform();
    const Vector3 anchor = ladder->transform().position();
    // The height starts from where the player took the ladder, not from the hold point, so the
    // body is not pulled up or down on contact.
    const Vector3 target(anchor.x, LadderStartYLocation, anchor.z);
    // Reaches 1 after a third of a second. Until then the body eases toward the ladder; from then
    // on it sits exactly on the target and follows the climb without lag.
    t += 3.0f * dt;
    body.SetPosition(Vector3::Lerp(body.position(), target, Mathf::Clamp01(t)));
    const Quaternion ladderYaw = YawOnly(ladder->transform().rotation());
    body.SetRotation(Quaternion::Lerp(body.rotation(), ladderYaw, dt * 10.0f));
}

// Common start for climbs, jump pads and vaults, whose splines are children of the player. It does
// not set progress, relying on the zero EndMove left behind. A null spline is accepted:
// TravelSpline then cancels the move.
void ParkourPlayer::BeginSplineMove(BezierSpline* spline, float travelTime, const Vector3& defaultLocation) {
    currentspline = spline != nullptr ? Ref<BezierSpline>(*spline) : Ref<BezierSpline>();
    currenttraveltime = travelTime;
    splinedefaultlocation = defaultLocation;
    SplineIsPlayerParent = true;
    // A kinematic body is not pushed by forces or gravity, so the path alone decides where the
    // player goes until EndMove releases it.
    if (Rigidbody* rb = rb_.Get()) rb->isKinematic = true;
    isparkour = true;
    c_->canrotate = false;
}

// Works in two passes: first the sensors are turned into Can... requests, then the requests are
// turned into moves. The isparkour tests sit in the first pass, so they refer to the state before
// any start in this tick.
void ParkourPlayer::StartMoves() {
    RigidbodyFirstPersonController& c = *c_;
    Rigidbody* rb = rb_.Get();
    // Without a rigid body no move can be held or released, so none is requested either.
    if (rb == nullptr) return;
    const float dt = Time::Delta();
    const bool space = Input::KeyDown(KeyCode::kSpace);
    const bool grounded = c.Grounded();
    const Sliding* slide = sliding_.Get();
    // The Sliding component's own flags are preferred; the controller's copies serve only when
    // there is no such component.
    const bool sliding = slide != nullptr ? slide->isslide : c.IsSliding;
    const bool crouched = slide != nullptr ? slide->isCrouch : c.IsCrouch;
    const bool covered = slide != nullptr && slide->covered;
    Transform& body = c.transform();

    // Side bar detection.
    IsFast = c.relativeMovement.z >= 2.0f && !isparkour;
    // IsAfterBar is raised as soon as a bar is found and lowered by AfterBar half a second after
    // the ride ends, so the bar just left is not grabbed again at once.
    if (Reports(DetectBar) && !isparkour && IsFast && !c.IsRolling && !c.IsAttack && !IsAfterBar) {
        Entity* bar = FirstObject(DetectBar);
        BezierSpline* spline = bar != nullptr ? bar->GetInChildren<BezierSpline>(true) : nullptr;
        if (spline != nullptr) {
            // Kept for the exit, where EndMove limits it to between 5 and 10 m/s.
            speed = rb->velocity().magnitude();
            currentspline = *spline;
            // The ride keeps this height and takes only x and z from the spline.
            ypos_sidebar = body.position().y;
            const Vector3 here = transform().position();
            const float toStart = (spline->GetPoint(0.0f) - here).sqrMagnitude();
            const float toEnd = (spline->GetPoint(1.0f) - here).sqrMagnitude();
            IsAfterBar = true;
            // The nearer end decides the direction. With squared distances of 1 to the start and 9
            // to the end the player rides from 0 to 1 as a right bar; in the reverse case, or on a
            // tie, from 1 to 0 as a left bar.
            if (toStart < toEnd) {
                CanRightBar = true;
                isrightbar = true;
            } else {
                isleftbar = true;
                // A left bar counts down, so it has to begin at the far end; a right bar begins at
                // the zero left by EndMove.
                progress = 1.0f;
                CanLeftBar = true;
            }
        }
    }

    // Ladder request.
    CanLadderTimer -= dt;
    // Leaving a ladder sets the timer to one second, which keeps the sensor from taking the same
    // ladder again while the player is still beside it.
    if (Reports(LadderDetect) && !isparkour && !sliding && !c.UsingGun && CanLadderTimer < 0.0f && !c.afterwallrun)
        CanLadder = true;

    // Monkey-bar detection: only a change seen while airborne counts.
    MonkeybarJumpTimer -= dt;
    if (const DetectObstruction* bars = MonkeyBarDetect.Get()) {
        // The remembered value is not updated on the ground, in a slide or during a move. Bars
        // first sensed while standing below them therefore still count as a change once the player
        // is in the air.
        if (bars->Obstruction != MonkeyBarDetectCheckit && !isparkour && !sliding && !grounded) {
            MonkeyBarDetectCheckit = bars->Obstruction;
            // Losing the bars only updates the remembered value, which arms the next detection.
            if (bars->Obstruction) MonkeyBarDetected = true;
        }
    }
    if (MonkeyBarDetected) {
        CanMonkeyBar = true;
        MonkeyBarDetected = false;
    }

    // Start requests.
    const CapsuleCollider* capsule = c.Get<CapsuleCollider>();
    const bool standing = capsule != nullptr && capsule->height >= Sliding::kStandingHeight;
    const Animator* arms = arms_.Get();
    // Read from the arms' animation, so a vault stays barred for as long as the roll state is the
    // current one, whatever the roll flag says.
    const bool rolling = arms != nullptr && arms->GetCurrentStateInfo(0).IsName("Roll");
    const float vertical = c.relativeMovementUpdate.y;
    const bool canrotate = c.canrotate;
    // Conditions shared by all three vaults. A fall of 3 m/s or faster rules them out.
    const bool vaultBase = !isparkour && vertical > -3.0f && !sliding && !crouched && canvault && canrotate &&
                           standing && !rolling;
    // A ledge is climbable when the Top sensor feels something and TopAfter does not. The request
    // is worked out afresh in each tick.
    CanClimb = Reports(Top) && !Reports(TopAfter) && !isparkour && canrotate && !sliding && !covered && canclimb &&
               !Laddering;
    CanJumpPad = Reports(JumpPad) && !isparkour && !sliding && canrotate && !covered && standing && space;
    // The three vaults exclude one another in the order Mid, Mid2, Mid3. If Mid reports but
    // Checkmid does too, none of them is offered, because the other two require Mid to be silent.
    // Those two also need the player airborne or space pressed, and no gun in use.
    CanVault = Reports(Mid) && !Reports(Checkmid) && vaultBase;
    CanVault2 = Reports(Mid2) && !Reports(Checkmid2) && !Reports(Mid) && vaultBase && (!grounded || space) &&
                !c.UsingGun;
    CanVault3 = Reports(Mid3) && !Reports(Checkmid3) && !Reports(Mid) && !Reports(Mid2) && vaultBase &&
                (!grounded || space) && !c.UsingGun;

    // Starts; a later one overrides the spline of an earlier one in the same frame.
    if (CanLadder) {
        CanLadder = false;
        Entity* ladder = FirstObject(LadderDetect);
        const ClimbObject* climb = ladder != nullptr ? ladder->GetInParent<ClimbObject>() : nullptr;
        Entity* hold = climb != nullptr ? climb->StartObject.Get() : nullptr;
        // A ladder without its hold point cannot be taken: without it the player would hang nowhere.
        if (hold != nullptr) {
            Laddering = true;
            if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(3.0f, 7.0f, 0.1f, 1.0f);
            // Restarts the pull toward the hold point, which LadderHold measures with t; a
            // leftover value of 1 or more would snap the body there.
            t = 0.0f;
            LadderStartYLocation = body.position().y;
            ladderClimbRate_ = 0.0f;
            LadderLocRot = *hold;
            rb->isKinematic = true;
            // Rotation is not locked here; the ladder branch of ApplyFreeLookModes does that on
            // the next tick.
            isparkour = true;
        }
    }
    if (CanMonkeyBar) {
        CanMonkeyBar = false;
        Entity* rig = FirstObject(MonkeyBarDetect);
        const ClimbObject* climb = rig != nullptr ? rig->GetInParent<ClimbObject>() : nullptr;
        Entity* first = climb != nullptr ? climb->StartObject.Get() : nullptr;
        Entity* second = climb != nullptr ? climb->StartObject2.Get() : nullptr;
        const Entity* ref1 = climb != nullptr ? climb->ObjPosReference.Get() : nullptr;
        const Entity* ref2 = climb != nullptr ? climb->ObjPosReference2.Get() : nullptr;
        // All four points are needed: the two references decide which end is nearer and the two
        // hold points are where the player can hang.
        if (first != nullptr && second != nullptr && ref1 != nullptr && ref2 != nullptr) {
            // Sets up a repeating two-second cycle for jumping off. The timer runs out 0.7 s after
            // the grab, CannotBar shuts the jump at 1.3 s, and MonkeyBarTimer starts over at 2.0
            // s, so the jump is open from about 0.7 to 1.3 s, then from 2.7 to 3.3 s, and so on.
            MonkeybarJumpTimer = 0.7f;
            Schedule("CannotBar", 1.3f);
            Schedule("MonkeyBarTimer", 2.0f);
            if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(3.0f, 5.0f, 0.1f, 1.0f);
            t = 0.0f;
            const Vector3 p = body.position();
            // The nearer reference point picks the hold on its side; at equal distance the second
            // is taken.
            Entity* anchor = (p - ref1->transform().position()).sqrMagnitude() <
                                     (p - ref2->transform().position()).sqrMagnitude()
                                 ? first
                                 : second;
            MonkeyBarLocRot = *anchor;
            // The hold point itself is animated, and RunMoves makes the body follow it. The
            // animator is switched off again when the player jumps off.
            if (Animator* anchorAnim = anchor->Get<Animator>()) {
                anchorAnim->SetEnabled(true);
                anchorAnim->Play("StartMonkeyBarAnim", 0, 0.5f);
            }
            if (Animator* legs = leganim.Get()) legs->SetBool("MonkeyBarring", true);
            CrossFade(leganim, "MonkeyBar", 0.1f, -0.05f);
            c.canrotate = false;
            rb->isKinematic = true;
            isparkour = true;
            MonkeyBarring = true;
            // Written straight to the controller because OnFrame does not mirror this flag.
            c.IsMonkeyBarring = true;
        }
    }
    if (CanClimb) {
        BeginSplineMove(ClimbSpline.Get(), travelTimeclimb, ClimbSplineDefaultLoc);
        Climbing = true;
        CanClimb = false;
        CrossFade(arms_, "Climb", 0.1f);
    }
    if (CanJumpPad) {
        BeginSplineMove(JumppadSpline.Get(), travelTimeJumpPad, JumpPadSplineDefaultLoc);
        CanJumpPad = false;
        CrossFade(arms_, "JumpBoost", 0.02f);
        CrossFade(leganim, "JumpBoost", 0.1f);
    }
    const float v = Input::Axis("Vertical");
    const auto vault = [&](bool& request, const Ref<BezierSpline>& spline, float time, const Vector3& rest,
                           const char* armsState, const char* legsState, float legsDuration) {
        // A vault needs the stick pushed forward as well as the request. An unused request does no
        // harm, since it is recomputed in the next tick.
        if (!(v > 0.5f && request)) return;
        BeginSplineMove(spline.Get(), time, rest);
        Vaulting = true;
        request = false;
        speed = rb->velocity().magnitude();
        if (Animator* a = arms_.Get()) a->SetBool("Jump", false);
        CrossFade(arms_, armsState, 0.02f);
        CrossFade(leganim, legsState, legsDuration);
    };
    vault(CanVault, VaultSpline, travelTimevault, VaultSplineDefaultLoc, "ShortVault", "Impact", 0.1f);
    vault(CanVault2, VaultSpline2, travelTimevault2, Vault2SplineDefaultLoc, "Vault", "VaultLeg", 0.03f);
    vault(CanVault3, VaultSpline3, travelTimevault3, Vault3SplineDefaultLoc, "JumpVault", "JumpVault", 0.1f);
    // Does not go through BeginSplineMove, because a bar's spline belongs to the level: it must
    // not be detached from its parent or handed to the player at the end. The spline itself was
    // stored at detection.
    const auto bar = [&](bool& request, const char* state) {
        if (!request) return;
        currenttraveltime = traveltimeBar;
        c.canrotate = false;
        rb->isKinematic = true;
        isparkour = true;
        RotateWithSpline = true;
        SplineIsPlayerParent = false;
        // Only the request is cleared; isleftbar or isrightbar stays set and steers the ride until
        // EndMove.
        request = false;
        CrossFade(arms_, state, 0.02f);
        CrossFade(leganim, state, 0.1f);
    };
    bar(CanLeftBar, "LeftBar");
    bar(CanRightBar, "RightBar");
}

// Advances progress along the current spline and draws the body after it. It only raises
// CancelParkour; EndMove, later in the same tick, does the cleaning up.
void ParkourPlayer::TravelSpline() {
    RigidbodyFirstPersonController& c = *c_;
    Transform& body = c.transform();
    const float dt = Time::Delta();
    if (!Zipline) body.SetRotation(YawOnly(body.rotation()));
    if (!Cameradoesnotgoback) c.CamGoBack(3.0f);
    BezierSpline* spline = currentspline.Get();
    // A move whose path has gone (or was never set) ends here rather than carrying the player nowhere.
    if (spline == nullptr) {
        CancelParkour = true;
        return;
    }
    // Detached with its world pose kept, because a path still parented to the player would move
    // along with the body that is following it.
    if (SplineIsPlayerParent && spline->transform().parent() != nullptr) spline->transform().SetParent(nullptr, true);
    // Share of the path covered in this frame. With 0.02 s frames, a one-second vault advances by
    // 0.02 and takes about 50 frames.
    const float step = dt / currenttraveltime;
    if (!TravelbySpeed) {
        // The body closes part of the gap to the moving point rather than being placed on it: at
        // 0.02 s per frame, a fifth of the gap each time. This smooths the way from where the
        // player stood to the start of the path.
        const float follow = Mathf::Clamp01(dt * 10.0f);
        if (isleftbar || isrightbar) {
            // Steps before sampling, while a right bar steps after it. The first target is thus
            // just short of the end at 1.
            if (isleftbar) progress -= step;
            const Vector3 target = spline->GetPoint(progress);
            const Vector3 p = body.position();
            body.SetPosition(Vector3(Mathf::Lerp(p.x, target.x, follow), ypos_sidebar, Mathf::Lerp(p.z, target.z, follow)));
            if (isrightbar) progress += step;
        } else {
            body.SetPosition(Vector3::Lerp(body.position(), spline->GetPoint(progress), follow));
            progress += step;
        }
    }
    if (Zipline) {
        if (ZiplineDistance <= 0.0f) {
            // A rope of no length has nowhere to carry the player.
            CancelParkour = true;
            return;
        }
        // Metres covered in this frame divided by the length of the rope. At 30 m/s, 0.02 s and 60
        // m that is 0.01, so the whole ride takes 2 s.
        const float along = dt * ZiplineSpeed / ZiplineDistance;
        progress += IsZiplineOpposite ? -along : along;
        c.IsZiplining = true;
        // The ride steers by velocity instead of setting the position: a gap of 2 m to the next
        // point asks for 20 m/s toward it.
        if (Rigidbody* rb = rb_.Get()) rb->SetVelocity((spline->GetPoint(progress) - body.position()) * 10.0f);
    }
    if (RotateWithSpline) {
        // Progress may already have stepped past either end in this frame, hence the clamp.
        Vector3 tangent = spline->GetTangent(Mathf::Clamp01(progress));
        // A left bar is ridden against the spline's direction, so the tangent is turned round to
        // make the player face the way of travel.
        if (isleftbar) tangent = -tangent;
        if (tangent.sqrMagnitude() > 0.0f)
            body.SetRotation(Quaternion::Lerp(body.rotation(), Quaternion::LookRotation(tangent), dt * 10.0f));
    }
}

// Carries on the running move, collects the reasons to stop it and then calls EndMove, so a cancel
// raised before that call takes effect in the same tick.
void ParkourPlayer::RunMoves() {
    RigidbodyFirstPersonController& c = *c_;
    const bool space = Input::KeyDown(KeyCode::kSpace);
    const float v = Input::Axis("Vertical");
    const Sliding* slide = sliding_.Get();
    const bool sliding = slide != nullptr ? slide->isslide : c.IsSliding;
    const bool covered = slide != nullptr && slide->covered;

    // Ladders and monkey bars hold the body at an anchor instead of a path, and a roll pauses the
    // travel without ending the move.
    if (isparkour && !Laddering && !MonkeyBarring && !roll) TravelSpline();

    if (Laddering) {
        c.CamGoBack(3.0f);
        // Top exit: the stick is pushed up, TopLadder still feels something and the space watched
        // by TopAfter is free.
        if (Reports(TopLadder) && !Reports(TopAfter) && !sliding && !covered && canclimb && v > 0.5f) {
            CancelParkour = true;
            CanClimb = true;
            CanLadderTimer = 1.0f;
        }
        // Other ways off: a jump, losing touch with the ladder, or pulling back once the feet are
        // at the ground.
        if (space || !Reports(LadderDetect) || (Reports(c.DetectGround) && v < -0.5f)) {
            CancelParkour = true;
            CanLadderTimer = 1.0f;
        }
    }

    if (MonkeyBarring) {
        Entity* anchor = MonkeyBarLocRot.Get();
        c.CamGoBack(3.0f);
        if (anchor != nullptr) {
            const float dt = Time::Delta();
            Transform& body = c.transform();
            t += 2.0f * dt;
            // The player hangs half a metre behind the hold point, measured along its forward
            // direction. The pull there is complete after half a second, as t grows by 2 per
            // second.
            const Vector3 target = anchor->transform().position() - anchor->transform().forward() * 0.5f;
            body.SetPosition(Vector3::Lerp(body.position(), target, Mathf::Clamp01(t)));
            body.SetRotation(Quaternion::Lerp(body.rotation(), YawOnly(anchor->transform().rotation()), dt * 5.0f));
        }
        // Tests the held key, not the press, so holding space early jumps as soon as the window
        // opens.
        if (Input::Key(KeyCode::kSpace) && MonkeybarJumpTimer <= 0.0f) {
            MonkeyBarring = false;
            c.IsMonkeyBarring = false;
            CancelParkour = true;
            if (anchor != nullptr)
                if (Animator* anchorAnim = anchor->Get<Animator>()) anchorAnim->SetEnabled(false);
            if (Animator* legs = leganim.Get()) legs->SetBool("MonkeyBarring", false);
            MonkeyBarDetected = false;
            // Stops the cycle that would otherwise keep rescheduling itself after the player has
            // let go.
            Cancel("MonkeyBarTimer");
            // Delayed because the body is still kinematic here; EndMove releases it later in this
            // tick, and the push then acts on a free body.
            Schedule("BoostMonkeyBar", 0.05f);
        }
    }
    if (Zipline && space) Schedule("BoostZipline", 0.1f);

    EndMove();

    if (Zipline) {
        if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(0.5f, 1.0f, 0.1f, 0.4f);
        if (Animator* legs = leganim.Get()) {
            legs->Play("LegFlying", 0, 0.01f);
            legs->SetBool("IsZipline", true);
        }
        if (Animator* a = arms_.Get()) a->SetBool("IsZipline", true);
        // Raised after EndMove has run, so a ride that meets an obstacle ends on the next tick.
        if (Reports(ForwardDetect)) CancelParkour = true;
    } else {
        if (Animator* legs = leganim.Get()) legs->SetBool("IsZipline", false);
        if (Animator* a = arms_.Get()) a->SetBool("IsZipline", false);
    }
}

// Single way out for the moves. It returns the spline, clears the shared state, frees the body and
// only then applies the exit speed.
void ParkourPlayer::EndMove() {
    // Forward travel ends above 1. Falling below 0 counts only for a left bar or a zipline ridden
    // in the opposite direction, the two cases that count down.
    const bool ends = (progress > 1.0f && isparkour) || (CancelParkour && isparkour) || (progress < 0.0f && isleftbar) ||
                      (progress < 0.0f && Zipline && IsZiplineOpposite);
    if (!ends) return;
    RigidbodyFirstPersonController& c = *c_;
    Rigidbody* rb = rb_.Get();
    // The next spline move and the next right bar start from this zero.
    progress = 0.0f;
    ZiplineDistance = 0.0f;
    // Must come before SplineIsPlayerParent is cleared below, or the detached spline would stay
    // behind in the level. The rest pose is set explicitly because the travel left it wherever the
    // move took place.
    if (SplineIsPlayerParent) {
        if (BezierSpline* spline = currentspline.Get()) {
            spline->transform().SetParent(&c.transform(), false);
            spline->transform().SetLocalPosition(splinedefaultlocation);
            spline->transform().SetLocalRotation(Quaternion::identity());
        }
    }
    Cameradoesnotgoback = false;
    c.IsZiplining = false;
    Zipline = false;
    Climbing = false;
    Laddering = false;
    isparkour = false;
    CancelParkour = false;
    RotateWithSpline = false;
    SplineIsPlayerParent = false;
    TravelbySpeed = false;
    // Has to precede exitForward, since the velocity set there is meant for a body that physics
    // moves again.
    if (rb != nullptr) rb->isKinematic = false;
    if (Entity* legsModel = legsrenderer.Get()) legsModel->SetActive(true);
    const auto exitForward = [&] {
        // Carries the entry speed out of the move within limits: 3 m/s becomes 5, 14 becomes 10,
        // and 7 stays as it is.
        speed = Mathf::Clamp(speed, 5.0f, 10.0f);
        if (rb != nullptr) rb->SetVelocity(transform().forward() * speed);
    };
    if (Vaulting) {
        exitForward();
        Vaulting = false;
        // Holding space at the end of a vault turns the exit into a leap: a tenth of a second
        // later Boost replaces the forward velocity.
        if (Input::Key(KeyCode::kSpace)) Schedule("Boost", 0.1f);
    }
    // The flags are still needed by the end test above, so they are cleared only here.
    if (isleftbar || isrightbar) {
        exitForward();
        isleftbar = false;
        isrightbar = false;
        Schedule("AfterBar", 0.5f);
    }
    c.canrotate = true;
}

// Replaces the velocity instead of adding to it, so the leap is the same whatever the speed
// before. With the default factors it is 12 m/s up and 8 m/s forward.
void ParkourPlayer::Boost() {
    const Entity* root = parenttransform.Get();
    if (Rigidbody* rb = rb_.Get(); rb != nullptr && root != nullptr)
        rb->SetVelocity(root->transform().up() * JumpPadUpMultiplier + root->transform().forward() * JumpPadSpeedMultiplier);
}

// Same upward speed as Boost but less forward: 8 / 1.5, about 5.3 m/s, with the default factor.
void ParkourPlayer::BoostZipline() {
    const Entity* root = parenttransform.Get();
    if (Rigidbody* rb = rb_.Get(); rb != nullptr && root != nullptr)
        rb->SetVelocity(root->transform().up() * JumpPadUpMultiplier +
                        root->transform().forward() * JumpPadSpeedMultiplier / 1.5f);
}

void ParkourPlayer::AfterBar() { IsAfterBar = false; }

void ParkourPlayer::BoostMonkeyBar() {
    const Entity* root = parenttransform.Get();
    if (Rigidbody* rb = rb_.Get(); rb != nullptr && root != nullptr)
        rb->SetVelocity(root->transform().up() * 10.0f + root->transform().forward() * 5.0f);
}

// Opens the next round of the cycle begun at the grab and schedules itself again, until the jump
// cancels it.
void ParkourPlayer::MonkeyBarTimer() {
    MonkeybarJumpTimer = 0.7f;
    Schedule("CannotBar", 1.3f);
    Schedule("MonkeyBarTimer", 2.0f);
}

// Ten seconds is far more than the 0.7 s left before MonkeyBarTimer resets the value, so the jump
// stays shut for the rest of the round.
void ParkourPlayer::CannotBar() { MonkeybarJumpTimer = 10.0f; }

}  // namespace vl
