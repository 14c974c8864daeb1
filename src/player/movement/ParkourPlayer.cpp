/*
 * Drives the player's traversal tick: it sets the drag, publishes the traversal flags to the
 * controller, chooses how far the free view may turn, starts moves and then carries them on. The
 * flags are published before moves start or end, so the controller learns of such a change one
 * tick later. A free-look mode takes rotation away from the controller and marks itself in once.
 * HandBack then turns the free view's angles into body and camera rotation, and canrotate returns
 * control a frame later.
 */
#include "player/movement/ParkourPlayer.h"

#include "platform/core/NextFrame.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/SimpleMouseRotator.h"
#include "player/movement/Sliding.h"
#include "player/movement/TopRotate.h"
#include "player/movement/Wallrun.h"

namespace vl {

VL_FIELDS(ParkourPlayer, isparkour, Vaulting, Climbing, Laddering, MonkeyBarring, Zipline, Afterparkour, roll)
VL_OPERATIONS(ParkourPlayer, canrotate, InvokeNextFrame)

namespace {

Quaternion YawOnly(const Quaternion& q) { return Quaternion::Euler(0.0f, q.eulerAngles().y, 0.0f); }

// A vector with no horizontal part gives no heading, so callers test its flattened length first.
Quaternion Heading(const Vector3& v) { return Quaternion::LookRotation(Vector3(v.x, 0.0f, v.z)); }

// Lets the view turn at once within these pitch limits; the yaw limits are the caller's.
void FreeView(SimpleMouseRotator& view, float minX, float maxX) {
    view.isrotate = true;
    view.dampingTime = 0.0f;
    view.minX = minX;
    view.maxX = maxX;
}

}  // namespace

void ParkourPlayer::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    if (RigidbodyFirstPersonController* c = c_.Get()) {
        rb_ = c->Get<Rigidbody>();
        wallrun_ = c->Get<Wallrun>();
        sliding_ = c->entity().GetInChildren<Sliding>(true);
        top_ = rig::Find<TopRotate>(*this);
        if (!SecondaryCam) SecondaryCam = c->entity().GetInChildren<SimpleMouseRotator>(true);
    }
    InitMoves();
}

// HandBack queues this for the next frame. A move that began in between keeps its lock on
// rotation, and EndMove gives it back.
void ParkourPlayer::canrotate() {
    if (isparkour) return;
    if (RigidbodyFirstPersonController* c = c_.Get()) c->canrotate = true;
    if (Entity* legsModel = legsrenderer.Get()) legsModel->SetActive(true);
}

void ParkourPlayer::InvokeNextFrame(const std::string& op) { vl::InvokeNextFrame(*this, op); }

void ParkourPlayer::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    if (c == nullptr) return;
    if (Rigidbody* rb = rb_.Get()) rb->drag = c->ScheduledDrag(Input::KeyDown(KeyCode::kSpace));

    c->IsParkour = isparkour;
    c->IsClimbing = Climbing;
    c->IsLaddering = Laddering;
    c->IsVaulting = Vaulting;
    c->Afterparkour = Afterparkour;

    // Stays up through a move and the fall after it, and drops once the player is grounded with
    // the capsule at exactly standing height, so landing crouched keeps it raised.
    if (isparkour) Afterparkour = true;
    const CapsuleCollider* capsule = c->Get<CapsuleCollider>();
    if (c->Grounded() && capsule != nullptr && capsule->height == Sliding::kStandingHeight) Afterparkour = false;

    if (TopRotate* top = top_.Get()) {
        // Cleared before the modes run, so LadderHold has to raise isrotate again in each tick it
        // wants the turn.
        top->isrotate = false;
        top->isrotatetowardspoint = false;
    }

    ApplyFreeLookModes();
    StartMoves();

    if (c->IsRolling) {
        c->CamGoBack(2.0f);
        c->canrotate = false;
        // Remembered so that rotation is given back once, in the first tick after the roll;
        // RunMoves also holds back spline travel while it is set.
        roll = true;
        c->transform().SetRotation(YawOnly(c->transform().rotation()));
    } else if (roll) {
        c->canrotate = true;
        roll = false;
    }
    // Runs last so a move started above can already travel in this tick.
    RunMoves();
}

// Needs a live controller, which OnFrame has checked. The free view's angles are read into the
// body and camera before the view is reset: a view yaw of 30 on a body yaw of 80 leaves the body
// at 110.
void ParkourPlayer::HandBack() {
    RigidbodyFirstPersonController& c = *c_;
    once = false;
    SimpleMouseRotator* view = SecondaryCam.Get();
    Transform& body = c.transform();
    if (view != nullptr) {
        const float yaw = view->transform().localEulerAngles().y + body.localEulerAngles().y;
        body.SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        if (Entity* camera = c.cam.Get()) {
            const float pitch = view->transform().eulerAngles().x + camera->transform().localEulerAngles().x;
            camera->transform().SetLocalRotation(Quaternion::Euler(pitch, 0.0f, 0.0f));
        }
        view->ResetRotation();
        view->isrotate = false;
        view->dampingTime = 0.3f;
        view->minX = view->maxX = view->minY = view->maxY = 0.0f;
    }
    InvokeNextFrame("canrotate");
}

void ParkourPlayer::ApplyFreeLookModes() {
    RigidbodyFirstPersonController& c = *c_;
    const bool space = Input::KeyDown(KeyCode::kSpace);
    const bool sliding = c.IsSliding;
    const bool zipline = c.IsZiplining;
    // Space hands the view back from a wall run, ladder or zipline; otherwise it goes back when
    // none of the modes is active but once is still set.
    if ((c.IsWallrunning && space) || (c.IsLaddering && space) ||
        (!c.IsWallrunning && !c.IsLaddering && !sliding && !zipline && once) || (zipline && space))
        HandBack();

    SimpleMouseRotator* view = SecondaryCam.Get();
    const float dt = Time::Delta();
    Transform& body = c.transform();
    Transform* camera = c.cam ? &c.cam->transform() : nullptr;

    if (c.IsWallrunning) {
        if (!c.Grounded() && !space) {
            const Vector3 travel = c.relativeTransform;
            if (Vector3(travel.x, 0.0f, travel.z).sqrMagnitude() > 0.0f)
                body.SetRotation(Quaternion::Lerp(body.rotation(), Heading(travel), dt * 5.0f));
            if (camera != nullptr)
                camera->SetLocalRotation(Quaternion::Lerp(camera->localRotation(), Quaternion::identity(), dt * 5.0f));
        }
        once = true;
        c.canrotate = false;
        if (view != nullptr) {
            FreeView(*view, -70.0f, 70.0f);
            Wallrun* w = wallrun_.Get();
            // Yaw opens to one side only, depending on where the wall is; with neither flag set
            // the former limits stay.
            if (w != nullptr && w->isWallL) {
                view->minY = 0.0f;
                view->maxY = 80.0f;
            } else if (w != nullptr && w->isWallR) {
                view->minY = -80.0f;
                view->maxY = 0.0f;
            }
        }
    }

    if (sliding && c.DetectGround && c.DetectGround->Obstruction && !c.IsAttack) {
        const Vector3 velocity = c.Velocity();
        if (Vector3(velocity.x, 0.0f, velocity.z).sqrMagnitude() > 0.0f) {
            body.SetRotation(Quaternion::Lerp(body.rotation(), Heading(velocity), dt * 10.0f));
            if (!c.Grounded() && camera != nullptr) {
                const float pitch = Quaternion::LookRotation(velocity).eulerAngles().x;
                camera->SetLocalRotation(
                    Quaternion::Lerp(camera->localRotation(), Quaternion::Euler(pitch, 0.0f, 0.0f), dt * 10.0f));
            }
        }
        once = true;
        c.canrotate = false;
        if (view != nullptr) {
            FreeView(*view, -20.0f, 30.0f);
            view->minY = -30.0f;
            view->maxY = 30.0f;
        }
    }

    if (c.IsLaddering) {
        if (Entity* legsModel = legsrenderer.Get()) legsModel->SetActive(false);
        // A ladder taken in StartMoves is first held here on the next tick, after IsLaddering has
        // been mirrored.
        LadderHold();
        once = true;
        c.canrotate = false;
        if (view != nullptr) {
            view->minX = 0.0f;
            view->maxX = 0.0f;
            // Past half stick the limits close to straight ahead; below that they open to 180
            // degrees either way.
            const bool climbing = Mathf::Abs(Input::Axis("Vertical")) > 0.5f;
            view->dampingTime = climbing ? 0.1f : 0.01f;
            view->minY = climbing ? 0.0f : -180.0f;
            view->maxY = climbing ? 0.0f : 180.0f;
        }
    }
}

}  // namespace vl
