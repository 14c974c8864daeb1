/*
 * Lays collider pieces along the line and poles under its ends at start, then hands a requested
 * ride over to ParkourPlayer. StartZipline asks for the ride and waits until canzipline allows it;
 * the player's speed and heading at that moment are kept for a jump off. During the ride OnFrame
 * watches for landing, Space and the end of isparkour. If OnStart found no player, OnFrame does
 * nothing.
 */
#include "player/movement/Zipline.h"

#include <cmath>

#include "platform/core/BezierSpline.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/ZiplineCollider.h"
#include "player/movement/ZiplineRider.h"

namespace vl {

VL_FIELDS(Zipline, segmentdistance, ColliderPrefab, cube, distance, Attached, StartZipline, canzipline, CanZipline,
          timer, currentprogress, magnitude, direction)

void Zipline::OnStart() {
    if (Entity* player = scene().System<ZiplineRider>().Find()) {
        player_ = *player;
        parkour_ = player->GetInChildren<ParkourPlayer>(true);
        c_ = player->GetInParent<RigidbodyFirstPersonController>();
        rb_ = player->Get<Rigidbody>();
    }
    spline_ = entity().GetInChildren<BezierSpline>(true);
    BuildSegments();
    PlantPole(StartPos.Get());
    PlantPole(EndPos.Get());
}

void Zipline::BuildSegments() {
    const Entity* from = start.Get();
    const Entity* to = end.Get();
    if (from == nullptr || to == nullptr) return;
    distance = (from->transform().position() - to->transform().position()).magnitude();
    // The negated test also turns away NaN. distance is already set by now, so a ride can pass it
    // on even with no pieces laid.
    if (!(segmentdistance > 0.0f)) return;
    const float n = distance / segmentdistance;
    if (!(n > 0.0f)) return;
    // Checked before the loop, since a tiny segmentdistance would otherwise flood the scene with
    // pieces.
    if (!std::isfinite(n) || n > static_cast<float>(kMaxSegments)) {
        Log::Warn("Zipline: " + entity().name() + " would need too many segments; none laid");
        return;
    }
    const Vector3 origin = from->transform().position();
    const Vector3 along = from->transform().forward();
    // Lays n pieces, rounded up, along the start's forward: for 10 m and pieces every 4 m, n is
    // 2.5, so they stand at 3, 7 and 11 m with progress 0, 0.4 and 0.8.
    for (int k = 1;; ++k) {
        const Vector3 at = origin + along * (static_cast<float>(k) * segmentdistance - 1.0f);
        if (Entity* segment = Spawn(ColliderPrefab, at, from->transform().rotation(), &transform())) {
            if (ZiplineCollider* piece = segment->GetInChildren<ZiplineCollider>(true)) {
                piece->Zipline = *this;
                piece->RelativeSplineProgress = static_cast<float>(k - 1) / n;
            }
        }
        if (static_cast<float>(k) >= n) break;
    }
}

void Zipline::PlantPole(const Entity* above) {
    if (above == nullptr) return;
    const Vector3 from = above->transform().position();
    Hit hit;
    if (!Physics::Raycast(from, Vector3::down(), hit, 8.0f, wall)) return;
    if (hit.collider == nullptr || !hit.collider->entity().CompareTag("Wall")) return;
    // The pole reaches 0.2 m past the end point: a surface 5 m below gives h 5.2 and a centre 2.6
    // m above the hit.
    const float h = (from - hit.point).magnitude() + 0.2f;
    if (Entity* pole = Spawn(cube, hit.point + Vector3::up() * (h * 0.5f)))
        pole->transform().SetLocalScale(Vector3(0.3f, h, 0.3f));
}

void Zipline::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    ParkourPlayer* parkour = parkour_.Get();
    Rigidbody* rb = rb_.Get();
    const Entity* player = player_.Get();
    if (c == nullptr || parkour == nullptr || rb == nullptr || player == nullptr) return;

    timer -= Time::Delta();
    // Landing clears the wait early; otherwise a jump off blocks a new ride for 1 s.
    if (timer < 0.0f || c->Grounded()) CanZipline = true;
    canzipline = CanZipline && !c->IsParkour && !c->IsWallrunning && !c->IsSliding && !c->IsAttack;

    if (StartZipline && canzipline) {
        CanZipline = false;
        Attached = true;
        StartZipline = false;
        parkour->currentspline = spline_;
        parkour->ZiplineDistance = distance;
        parkour->progress = currentprogress;
        parkour->Zipline = true;
        parkour->Cameradoesnotgoback = true;
        parkour->isparkour = true;
        parkour->TravelbySpeed = true;
        const Vector3 velocity = rb->velocity();
        magnitude = velocity.magnitude();
        direction = velocity.normalized();
        // Facing exactly across the line, a dot product of 0, counts as opposite.
        parkour->IsZiplineOpposite =
            Vector3::Dot(transform().forward().normalized(), player->transform().forward().normalized()) <= 0.0f;
    }

    if (c->Grounded() && Attached) {
        const bool forwards = !parkour->IsZiplineOpposite;
        // Being grounded near the boarding end is tolerated: forwards at progress 0.1 the ride
        // goes on, at 0.3 it is cancelled.
        if ((forwards && currentprogress > 0.2f) || (!forwards && currentprogress < 0.8f)) {
            parkour->CancelParkour = true;
            currentprogress = 0.0f;
        }
    }

    if (Input::KeyDown(KeyCode::kSpace) && Attached) {
        parkour->CancelParkour = true;
        // The velocity saved when the ride began comes back, whatever the speed on the line was.
        rb->SetVelocity(direction * magnitude);
        CanZipline = false;
        timer = 1.0f;
    }

    // Attached outlasts a cancel until isparkour is cleared.
    if (!parkour->isparkour) Attached = false;
}

}  // namespace vl
