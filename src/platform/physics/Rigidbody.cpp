/*
 * Turns requests for velocity, force, torque, pose and centre of mass into calls on a Bullet body,
 * or into stored values while the component has no body. Enabling registers with the scene's
 * physics world, which starts the new body from the stored velocities; disabling copies the body's
 * velocities back. Non-finite vectors are logged and dropped before they reach Bullet. Off-centre
 * pushes are split into a central force plus a torque. Code that depends on the mass properties
 * syncs the world first, as shape or centre changes are only flagged when made.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {

VL_FIELDS(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, constraints, interpolation)

namespace {

// Returns true so callers can chain it after a failed finiteness test: the warning is built only
// for bad input, and the same condition then leaves the method.
bool Refuse(const Rigidbody& rb, const char* what) {
    Log::Warn(std::string("Physics: ") + what + " on '" + rb.name() + "' is not finite; ignored");
    return true;
}

// A 0 or 1 per world axis, multiplied into velocities: with FreezePositionY set, (3, 5, 0) becomes
// (3, 0, 0).
btVector3 LinearFactor(const Rigidbody& rb) {
    const RigidbodyConstraints c = rb.constraints;
    return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(const Rigidbody& rb) {
    const RigidbodyConstraints c = rb.constraints;
    return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Zero, negative, NaN and infinite masses all become kMinMass, so dividing an impulse by the
// result is never a division by zero.
float SafeMass(const Rigidbody& rb) {
    return rb.mass > 0.0f && std::isfinite(rb.mass) ? std::max(rb.mass, Rigidbody::kMinMass) : Rigidbody::kMinMass;
}

}  // namespace

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

// The world clears world_ when it unregisters the component or is itself destroyed, so a late or
// repeated disable does nothing.
void Rigidbody::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    const BodyRec* b = RecordOf(*this);
    return b != nullptr ? FromBt(b->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!IsFinite(v) && Refuse(*this, "velocity")) return;
    BodyRec* b = RecordOf(*this);
    if (b == nullptr) {
        // Frozen axes are masked here because registration later copies the stored velocity into
        // the body unmasked.
        velocity_ = FromBt(ToBt(v) * LinearFactor(*this));
        return;
    }
    // A body switched back to dynamic this frame keeps a velocity set before the next step applies the switch.
    if (b->kinematic && isKinematic) return;
    b->body->setLinearVelocity(ToBt(v) * LinearFactor(*this));
    // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
    b->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const BodyRec* b = RecordOf(*this);
    return b != nullptr ? FromBt(b->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!IsFinite(w) && Refuse(*this, "angular velocity")) return;
    BodyRec* b = RecordOf(*this);
    if (b == nullptr) {
        angularVelocity_ = FromBt(ToBt(w) * AngularFactor(*this));
        return;
    }
    if (b->kinematic) return;
    b->body->setAngularVelocity(ToBt(w) * AngularFactor(*this));
    b->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsFinite(force) && Refuse(*this, "force")) return;
    if (isKinematic) return;
    BodyRec* b = RecordOf(*this);
    const float m = SafeMass(*this);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            if (b == nullptr) return;  // nothing to integrate until the body is in a world
            // Bullet divides force by mass, so an acceleration is multiplied by it first: 10 on a
            // mass of 2 is applied as a force of 20.
            const Vector3 f = mode == ForceMode::Force ? force : force * m;
            b->body->applyCentralForce(ToBt(f));
            b->body->activate(true);
            return;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            const Vector3 dv = mode == ForceMode::Impulse ? force / m : force;
            // Going through SetVelocity keeps frozen axes at zero and also works without a body.
            // An impulse of 6 on a mass of 2 adds 3.
            SetVelocity(velocity() + dv);
            return;
        }
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    if (!IsFinite(localForce) && Refuse(*this, "force")) return;
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!IsFinite(torque) && Refuse(*this, "torque")) return;
    if (isKinematic) return;
    BodyRec* b = RecordOf(*this);
    if (b == nullptr) return;
    // Torque acts through the body's inertia, so a pending shape change is synced before it is
    // applied.
    if (world_ != nullptr && b->shapeDirty) world_->Sync();
    btRigidBody& body = *b->body;
    const float dt = Time::FixedDelta();
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration:
            // Bypasses inertia and adds one fixed step's worth: 5 rad/s² over 0.02 s adds 0.1
            // rad/s. Bullet's torque calls apply the angular factor themselves, but a directly set
            // velocity needs it multiplied in.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * dt * body.getAngularFactor());
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    if (!IsFinite(localTorque) && Refuse(*this, "torque")) return;
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode) {
    if ((!IsFinite(force) || !IsFinite(point)) && Refuse(*this, "force")) return;
    if (isKinematic) return;
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: an arm of (1, 0, 0) with force (0, 10, 0) gives
    // torque (0, 0, 10).
    const Vector3 arm = point - worldCenterOfMass();
    AddTorque(Vector3::Cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if ((!IsFinite(force) || !IsFinite(centre) || !IsFinite(radius) || !IsFinite(upwardsModifier)) &&
        Refuse(*this, "explosion force"))
        return;
    if (isKinematic || !(radius > 0.0f)) return;
    const Vector3 com = worldCenterOfMass();
    Vector3 target = com;
    if (const BodyRec* b = RecordOf(*this); b != nullptr && !b->solids.empty()) {
        // The closest point of the body's bounds stands in for its surface.
        const Bounds box = b->solids.front()->collider->bounds();
        Bounds all = box;
        for (const ColliderRec* r : b->solids) {
            const Bounds bb = r->collider->bounds();
            all.min = Vector3::Min(all.min, bb.min);
            all.max = Vector3::Max(all.max, bb.max);
        }
        // Clamps the centre into the joint bounds. A centre already inside stays put, so the
        // distance is 0 and the push has full strength.
        target = Vector3::Max(all.min, Vector3::Min(all.max, centre));
    }
    const float distance = Vector3::Distance(target, centre);
    if (distance >= radius) return;
    // Lowering the origin tilts the push upwards without changing the falloff, which still uses
    // the real centre.
    const Vector3 origin = centre - Vector3::up() * upwardsModifier;
    Vector3 dir = com - origin;
    // With the centre of mass on the origin there is no direction to normalise, so the push goes
    // straight up.
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up();
    // Linear falloff: at distance 4 in a radius of 10, a force of 100 pushes with 60.
    const float scale = 1.0f - distance / radius;
    const Vector3 push = dir * (force * scale);
    AddForce(push, mode);
    if (!(target == com)) AddTorque(Vector3::Cross(target - com, push), mode);
}

// The transform changes at once and the body takes the new pose at a later sync.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!IsFinite(p) && Refuse(*this, "position")) return;
    transform().SetPosition(p);
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q) && Refuse(*this, "rotation")) return;
    transform().SetRotation(q);
    WakeUp();
}

Vector3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_) return centerOfMass_;
    const BodyRec* b = RecordOf(*this);
    if (b == nullptr) return Vector3::zero();
    if (world_ != nullptr && b->shapeDirty) world_->Sync();
    const Vector3 s = transform().lossyScale();
    // Dividing by the world scale turns the body's offset into local units: 2 at scale 4 gives
    // 0.5. A flattened axis gives 0.
    auto div = [](float a, float d) { return d != 0.0f ? a / d : 0.0f; };
    return {div(b->com.x, s.x), div(b->com.y, s.y), div(b->com.z, s.z)};
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!IsFinite(local) && Refuse(*this, "centre of mass")) return;
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    // Both flags are needed: this one marks the body's mass properties as stale, the world's makes
    // the next sync run.
    if (BodyRec* b = RecordOf(*this)) b->shapeDirty = true;
    if (world_ != nullptr) world_->MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (BodyRec* b = RecordOf(*this)) b->shapeDirty = true;
    if (world_ != nullptr) world_->MarkDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const BodyRec* b = RecordOf(*this);
    if (b == nullptr) return transform().TransformPoint(centerOfMass_);
    if (world_ != nullptr) world_->Sync();
    return FromBt(b->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const BodyRec* b = RecordOf(*this);
    if (b == nullptr) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - transform().position());
    // Bullet expects an offset from the centre of mass and adds spin cross offset: spin (0, 0, 2)
    // at (1, 0, 0) adds (0, 2, 0).
    return FromBt(b->body->getVelocityInLocalPoint(ToBt(worldPoint) - b->body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::WakeUp() {
    if (BodyRec* b = RecordOf(*this); b != nullptr && !b->kinematic) b->body->activate(true);
}

void Rigidbody::Sleep() {
    BodyRec* b = RecordOf(*this);
    if (b == nullptr || b->kinematic) return;
    // Velocities are cleared first so the body starts from rest when something wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    const BodyRec* b = RecordOf(*this);
    return b != nullptr && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace vl
