// Drawn poses of interpolated bodies: each step records where a body started and ended, and each
// frame draws it that far back from its simulated pose as the frame stands short of the next step.
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

bool Interpolates(const BodyRec& b) { return b.rb->interpolation == RigidbodyInterpolation::Interpolate; }

}  // namespace

void PhysicsWorld::Impl::RecordStepStart() {
    for (auto& b : bodies) {
        if (!Interpolates(*b)) continue;
        const Transform& t = b->rb->transform();
        b->stepFromPosition = t.position();
        b->stepFromRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::RecordStepEnd() {
    for (auto& b : bodies) {
        if (!Interpolates(*b)) continue;
        const Transform& t = b->rb->transform();
        b->stepToPosition = t.position();
        b->stepToRotation = t.rotation();
        b->stepPosesKnown = true;
    }
}

// Moves made by game code since the step are drawn at once; only the step's own travel is eased.
void PhysicsWorld::Impl::PlaceDrawnPoses(float stepFraction) {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        Transform& t = b.rb->transform();
        if (!Interpolates(b) || !b.stepPosesKnown) {
            if (b.drawnPoseSet) t.ClearDrawnPose();
            b.drawnPoseSet = false;
            continue;
        }
        const Vector3 behind =
            Vector3::LerpUnclamped(b.stepFromPosition, b.stepToPosition, stepFraction) - b.stepToPosition;
        const Quaternion turnBack = Quaternion::Slerp(b.stepFromRotation, b.stepToRotation, stepFraction) *
                                    Quaternion::Inverse(b.stepToRotation);
        t.SetDrawnPose(t.position() + behind, turnBack * t.rotation());
        b.drawnPoseSet = true;
    }
}

}  // namespace vl
