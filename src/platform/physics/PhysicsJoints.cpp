// Joints in the world: made once both bodies are in, remade when a body's shape (and so its frame)
// changes, taken out before a body leaves, broken when a step needs more than their break force.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BallSocketJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {
namespace {

// Keeps one record per registered joint and turns it into a Bullet constraint once its bodies are
// available. Registering only marks the world dirty; SyncJoints, run after the bodies are synced,
// makes, retunes or replaces constraints, and CheckBrokenJoints retires those that Bullet has
// disabled. A null constraint means the joint is out of the world, while its rest pose stays in
// the record for the next time. Constraints point at Bullet bodies, so they are taken out before a
// body goes or its frame moves.
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// A frame whose `primary` column (0 x, 2 z) is `direction`.
btMatrix3x3 BasisAlong(const btVector3& direction, int primary) {
    const btVector3 d = direction.normalized();
    btVector3 p;
    btVector3 q;
    btPlaneSpace1(d, p, q);
    btMatrix3x3 m;
    // setValue takes rows, so the three vectors stand as columns. btPlaneSpace1 gives q as d cross
    // p, and both column orders are cyclic, which keeps the frame a rotation and not a mirror
    // image.
    if (primary == 0) m.setValue(d.x(), p.x(), q.x(), d.y(), p.y(), q.y(), d.z(), p.z(), q.z());
    else m.setValue(p.x(), q.x(), d.x(), p.y(), q.y(), d.y(), p.z(), q.z(), d.z());
    return m;
}

float Limit(float degrees) {
    return std::clamp(degrees, 0.0f, BallSocketJoint::kMaxLimit) * kRadiansPerDegree;
}

}  // namespace

void PhysicsWorld::Impl::TakeOutJoint(JointRec& j) {
    if (!j.constraint) return;
    // The world holds a bare pointer, so the constraint leaves it before being destroyed.
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = nullptr;
    j.b = nullptr;
    // Without this an otherwise idle SyncAll would return early and never reach MakeJoint.
    dirty = true;
}

void PhysicsWorld::Impl::TakeOutJointsOf(const BodyRec& b) {
    for (auto& j : joints) {
        if (!j->constraint || (j->a != &b && j->b != &b)) continue;
        // Read before TakeOutJoint clears b.
        const bool partnerLeaves = j->b == &b;
        TakeOutJoint(*j);
        // A partner that comes back (re-enabled) is joined again; one that is destroyed reads null.
        j->partnerLost = partnerLeaves;
    }
}

// Bullet's body frame sits at the centre of mass; stepping back by com gives the entity's frame,
// without its scale.
btTransform PhysicsWorld::Impl::BodyEntityFrame(const BodyRec& b) const {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
}

void PhysicsWorld::Impl::MakeJoint(JointRec& j) {
    Joint& joint = *j.joint;
    auto* own = joint.entity().Get<Rigidbody>();
    BodyRec* a = own != nullptr ? Rec(*own) : nullptr;
    Rigidbody* partner = joint.connectedBody.Get();
    if (partner == nullptr && j.partnerLost) return;  // stays out until a live body is connected
    BodyRec* b = partner != nullptr ? Rec(*partner) : nullptr;
    if (a == nullptr || (partner != nullptr && b == nullptr)) return;  // waits for its bodies
    j.partnerLost = false;
    if (a == b) {
        if (!j.warned) Log::Warn("Physics: joint on '" + joint.name() + "' is connected to its own body; ignored");
        j.warned = true;
        return;
    }
    // The rest pose is taken once per partner, in the bodies' entity frames, so remaking the joint
    // after a shape change (which moves the centre of mass) keeps it.
    if (!j.hasRest || j.restPartner.Get() != partner || j.restOnWorld != (partner == nullptr)) {
        if (!IsFinite(joint.anchor) || !IsFinite(joint.axis) || !(joint.axis.sqrMagnitude() > 0.0f)) {
            if (!j.warned)
                Log::Warn("Physics: joint on '" + joint.name() + "' has a non-finite anchor or a zero axis; not made");
            j.warned = true;
            return;
        }
        const Transform& t = joint.transform();
        const int primary = joint.kind() == JointKind::Hinge ? 2 : 0;  // Bullet's hinge turns about z, twist about x
        // Both bodies store the same world pose, so the joint starts with no error to correct.
        // With A at the origin, B at x = 2 and the anchor at x = 1, all unrotated, restInA has x =
        // 1 and restInB has x = -1.
        const btTransform pose(BasisAlong(ToBt(t.TransformDirection(joint.axis)), primary),
                               ToBt(t.TransformPoint(joint.anchor)));
        j.restInA = BodyEntityFrame(*a).inverse() * pose;
        j.restInB = b != nullptr ? BodyEntityFrame(*b).inverse() * pose : pose;
        j.restPartner = partner;
        // A destroyed partner reads null as well, so whether the rest pose was taken against the
        // world is kept apart.
        j.restOnWorld = partner == nullptr;
        j.hasRest = true;
    }
    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
    // Constraint frames are measured from the centre of mass: a rest x of 1 with a com x of 0.25
    // becomes 0.75.
    const btTransform inA = btTransform(btQuaternion::getIdentity(), -ToBt(a->com)) * j.restInA;
    const btTransform inB = b != nullptr ? btTransform(btQuaternion::getIdentity(), -ToBt(b->com)) * j.restInB
                                         : j.restInB;

    std::unique_ptr<btTypedConstraint> c;
    switch (joint.kind()) {
        case JointKind::Fixed: c = std::make_unique<btFixedConstraint>(bodyA, bodyB, inA, inB); break;
        case JointKind::Hinge: c = std::make_unique<btHingeConstraint>(bodyA, bodyB, inA, inB, false); break;
        case JointKind::BallSocket: {
            const auto& ball = static_cast<const BallSocketJoint&>(joint);
            if (ball.swingLimit >= 180.0f && ball.twistLimit >= 180.0f) {
                // Bullet's point-to-point joint is soft enough to slow a pendulum by a fifth.
                auto free = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, inA, inB);
                free->setLinearLowerLimit(btVector3(0, 0, 0));
                free->setLinearUpperLimit(btVector3(0, 0, 0));
                free->setAngularLowerLimit(btVector3(1, 1, 1));  // lower above upper: free
                free->setAngularUpperLimit(btVector3(-1, -1, -1));
                c = std::move(free);
            } else
                c = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, inA, inB);
            break;
        }
    }
    j.a = a;
    j.b = b;
    // Tells ApplyJointSettings which class a ball joint got, since its cast to the cone-twist type
    // would be wrong for the six-axis one.
    j.free = c->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE;
    j.constraint = std::move(c);
    ApplyJointSettings(j);
    world.addConstraint(j.constraint.get(), !joint.enableCollision);
    // Sleeping bodies would not respond to the new constraint; the shared fixed body is left
    // alone.
    bodyA.activate(true);
    if (b != nullptr) bodyB.activate(true);
}

// Runs when a joint is made and again on each sync that finds its partner unchanged, so an edited
// break force takes hold without a new constraint.
void PhysicsWorld::Impl::ApplyJointSettings(JointRec& j) {
    Joint& joint = *j.joint;
    if (std::isnan(joint.breakForce) || joint.breakForce < 0.0f) {
        Log::Warn("Physics: joint on '" + joint.name() + "' break force is negative or NaN; unbreakable");
        joint.breakForce = Joint::kUnbreakable;
    }
    // Bullet compares the impulse of one step, so the force is multiplied by the step length: 500
    // N over 0.02 s gives 10 N s.
    j.constraint->setBreakingImpulseThreshold(std::isinf(joint.breakForce) ? SIMD_INFINITY
                                                                           : joint.breakForce * Time::FixedDelta());
    if (joint.kind() == JointKind::Hinge) {
        auto& hinge = static_cast<HingeJoint&>(joint);
        auto& c = static_cast<btHingeConstraint&>(*j.constraint);
        if (!hinge.useLimits) {
            c.setLimit(1.0f, -1.0f);  // low above high: free
        } else {
            // Non-finite angles count as 0, the rest pose, and reversed limits are swapped: 45 and
            // -30 become -30 to 45 degrees.
            float lo = std::clamp(std::isfinite(hinge.minAngle) ? hinge.minAngle : 0.0f, -180.0f, 180.0f);
            float hi = std::clamp(std::isfinite(hinge.maxAngle) ? hinge.maxAngle : 0.0f, -180.0f, 180.0f);
            if (lo > hi) std::swap(lo, hi);
            c.setLimit(lo * kRadiansPerDegree, hi * kRadiansPerDegree);
        }
    } else if (joint.kind() == JointKind::BallSocket && !j.free) {
        const auto& ball = static_cast<const BallSocketJoint&>(joint);
        const float swing = Limit(ball.swingLimit);
        static_cast<btConeTwistConstraint&>(*j.constraint).setLimit(swing, swing, Limit(ball.twistLimit));
    }
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& jp : joints) {
        JointRec& j = *jp;
        if (j.joint->broken_) continue;
        if (j.constraint) {
            Rigidbody* partner = j.joint->connectedBody.Get();
            if ((j.b != nullptr ? j.b->rb : nullptr) == partner) {
                ApplyJointSettings(j);
                continue;
            }
            // Worked out before TakeOutJoint clears b. A partner that has turned null must not
            // leave the joint fastened to the world, and MakeJoint refuses it while this flag is
            // set.
            const bool lost = j.b != nullptr && partner == nullptr;
            TakeOutJoint(j);
            j.partnerLost = lost;
        }
        MakeJoint(j);
    }
}

void PhysicsWorld::Impl::CheckBrokenJoints() {
    for (auto& j : joints) {
        if (!j->constraint || j->constraint->isEnabled()) continue;
        TakeOutJoint(*j);
        // SyncJoints skips broken joints, so this one is not made again.
        j->joint->broken_ = true;
    }
}

void PhysicsWorld::Register(Joint& joint) {
    if (joint.record_ != nullptr) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &joint;
    // The joint keeps a bare pointer; the record is held by unique_ptr, so growth of the vector
    // does not move it.
    joint.record_ = rec.get();
    joint.world_ = this;
    impl_->joints.push_back(std::move(rec));
    impl_->dirty = true;
}

void PhysicsWorld::Unregister(Joint& joint) {
    auto* rec = static_cast<JointRec*>(joint.record_);
    if (rec == nullptr) return;
    joint.record_ = nullptr;
    joint.world_ = nullptr;
    // Must come before the erase, which destroys the record and with it the constraint.
    impl_->TakeOutJoint(*rec);
    std::erase_if(impl_->joints, [rec](const std::unique_ptr<JointRec>& j) { return j.get() == rec; });
}

// Counts the joints standing in the world; waiting, refused and broken ones are left out.
int PhysicsWorld::JointCount() const {
    return static_cast<int>(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                          [](const std::unique_ptr<JointRec>& j) { return j->constraint != nullptr; }));
}

}  // namespace vl
