// A stock Bullet world holding the same bodies as one of ours: every collision object copied with its
// shape, pose, mass, inertia, damping, factors, velocities, flags and filter, and the same pair filter,
// and its joints (hinge, cone-twist and six-degree kinds with their frames and limits), so the two step
// the same pairs and the difference is what our layer adds around the step (syncing the scene in, drag,
// writing poses back, the callbacks). A joint of another kind is counted in `missingJoints`. Both worlds
// keep the same world settings (which objects Bullet refreshes the bounds of each step), and both are
// timed by the thread's own CPU time, so a preemption of the benchmark lands on neither.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace vl::bench {

// Microseconds of CPU time this thread has used.
inline double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become microseconds: 2 s and 500000 ns give 2000500.
    return static_cast<double>(t.tv_sec) * 1.0e6 + static_cast<double>(t.tv_nsec) * 1.0e-3;
}

// Shapes, user pointers and the pair filter are shared with the source world, not cloned, so they
// must outlive the twin.
class BareTwin {
public:
    // Order matters: the settings come before the bodies, and the bodies before the joints, since
    // CopyJoint looks up its two ends among the bodies already copied.
    BareTwin(const btDiscreteDynamicsWorld& ours, btOverlapFilterCallback* pairs) {
        world_.setGravity(ours.getGravity());
        world_.setForceUpdateAllAabbs(ours.getForceUpdateAllAabbs());
        world_.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(ours).getSolverInfo();
        // Set before any object goes in, because the broadphase already looks for pairs while
        // proxies are inserted.
        world_.getPairCache()->setOverlapFilterCallback(pairs);
        const btCollisionObjectArray& all = ours.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) Copy(*all[i]);
        for (int i = 0; i < ours.getNumConstraints(); ++i)
            CopyJoint(*const_cast<btDiscreteDynamicsWorld&>(ours).getConstraint(i));
        // Rebuilds the tree that the one-by-one inserts grew.
        broadphase_.optimize();
    }
    // The vectors below are destroyed before world_, which holds only raw pointers into them, so
    // everything is taken out here first. Joints go before objects, since removing a joint touches
    // its two bodies.
    ~BareTwin() {
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }
    // world_ points at its sibling members, so a copy would refer to another twin's parts.
    BareTwin(const BareTwin&) = delete;
    BareTwin& operator=(const BareTwin&) = delete;

    // CPU microseconds of `steps` steps of `dt` each.
    double TimeSteps(int steps, float dt) {
        const double t0 = ThreadCpuMicros();
        // With 0 substeps Bullet takes dt as one whole step and keeps no leftover time, so 10
        // calls make exactly 10 steps.
        for (int s = 0; s < steps; ++s) world_.stepSimulation(dt, 0);
        return ThreadCpuMicros() - t0;
    }
    [[nodiscard]] int ObjectCount() const { return static_cast<int>(objects_.size()); }

    int missingJoints = 0;

private:
    // The filter lives on the broadphase proxy; an object without one gets Bullet's default group
    // and a mask that meets everything.
    static void Filter(const btCollisionObject& o, int& group, int& mask) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        group = proxy != nullptr ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        mask = proxy != nullptr ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    }
    // Turns inverse inertia back into inertia per axis. Zero stays zero, Bullet's mark for an axis
    // that cannot be turned: (0.5, 0, 4) gives (2, 0, 0.25).
    static btVector3 Invert(const btVector3& v) {
        return {v.x() != 0 ? 1 / v.x() : 0, v.y() != 0 ? 1 / v.y() : 0, v.z() != 0 ? 1 / v.z() : 0};
    }
    // Must run before the object is added to the world, which reads the collision flags to tell
    // static bodies from moving ones.
    static void CopySurface(const btCollisionObject& from, btCollisionObject& to) {
        to.setCollisionFlags(from.getCollisionFlags());
        to.setUserPointer(from.getUserPointer());
        to.setUserIndex(from.getUserIndex());  // what the shared pair filter reads first
        to.setUserIndex2(from.getUserIndex2());
        to.setFriction(from.getFriction());
        to.setRollingFriction(from.getRollingFriction());
        to.setRestitution(from.getRestitution());
        to.setCcdMotionThreshold(from.getCcdMotionThreshold());
        to.setCcdSweptSphereRadius(from.getCcdSweptSphereRadius());
    }

    void Copy(const btCollisionObject& o) {
        auto* shape = const_cast<btCollisionShape*>(o.getCollisionShape());
        int group = 0, mask = 0;
        Filter(o, group, mask);
        if (const btRigidBody* b = btRigidBody::upcast(&o)) {
            // Bullet stores the inverse, so 0.25 gives a mass of 4; a static or kinematic body's 0
            // stays 0 instead of dividing.
            const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
            // No motion state: the pose comes from m_startWorldTransform, and stepping the twin
            // writes no pose back to the scene.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, Invert(b->getInvInertiaDiagLocal()));
            info.m_startWorldTransform = b->getWorldTransform();
            info.m_linearDamping = b->getLinearDamping();
            info.m_angularDamping = b->getAngularDamping();
            info.m_linearSleepingThreshold = b->getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = b->getAngularSleepingThreshold();
            auto twin = std::make_unique<btRigidBody>(info);
            CopySurface(o, *twin);
            // Set before the add, which skips world gravity for bodies whose flags refuse it.
            twin->setFlags(b->getFlags());
            twin->setLinearFactor(b->getLinearFactor());
            twin->setAngularFactor(b->getAngularFactor());
            twin->setLinearVelocity(b->getLinearVelocity());
            twin->setAngularVelocity(b->getAngularVelocity());
            world_.addRigidBody(twin.get(), group, mask);
            // After the add, because addRigidBody overwrites a moving body's gravity with the
            // world's.
            twin->setGravity(b->getGravity());
            // Also after the add, which puts static bodies to sleep. The forced form is needed
            // because setActivationState will not leave the states that disable sleeping or
            // simulation.
            twin->forceActivationState(b->getActivationState());
            // A body partway to sleep keeps the time it has already been still.
            twin->setDeactivationTime(b->getDeactivationTime());
            bodies_[b] = twin.get();
            objects_.push_back(std::move(twin));
            return;
        }
        // Whatever is not a rigid body becomes a plain collision object, with no entry in bodies_
        // since joints link rigid bodies only.
        auto twin = std::make_unique<btCollisionObject>();
        twin->setCollisionShape(shape);
        twin->setWorldTransform(o.getWorldTransform());
        CopySurface(o, *twin);
        world_.addCollisionObject(twin.get(), group, mask);
        twin->forceActivationState(o.getActivationState());
        objects_.push_back(std::move(twin));
    }

    // A joint to the world has Bullet's shared fixed body as its other end. That body is in no
    // world's object list, so the lookup misses and the same fixed body is returned.
    btRigidBody& TwinOf(const btRigidBody& body) {
        const auto found = bodies_.find(&body);
        return found != bodies_.end() ? *found->second : btTypedConstraint::getFixedBody();
    }

    void CopyJoint(btTypedConstraint& joint) {
        btRigidBody& a = TwinOf(joint.getRigidBodyA());
        btRigidBody& b = TwinOf(joint.getRigidBodyB());
        std::unique_ptr<btTypedConstraint> twin;
        switch (joint.getConstraintType()) {
            case HINGE_CONSTRAINT_TYPE: {
                auto& h = static_cast<btHingeConstraint&>(joint);
                // The frames are passed as they are, already local to each body; the final false
                // keeps body B's frame as the hinge's reference.
                auto c = std::make_unique<btHingeConstraint>(a, b, h.getFrameOffsetA(), h.getFrameOffsetB(), false);
                c->setLimit(h.getLowerLimit(), h.getUpperLimit());
                twin = std::move(c);
                break;
            }
            case CONETWIST_CONSTRAINT_TYPE: {
                auto& k = static_cast<btConeTwistConstraint&>(joint);
                auto c = std::make_unique<btConeTwistConstraint>(a, b, k.getFrameOffsetA(), k.getFrameOffsetB());
                c->setLimit(k.getSwingSpan1(), k.getSwingSpan2(), k.getTwistSpan());
                twin = std::move(c);
                break;
            }
            case D6_SPRING_2_CONSTRAINT_TYPE: {
                auto& d = static_cast<btGeneric6DofSpring2Constraint&>(joint);
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, d.getFrameOffsetA(), d.getFrameOffsetB());
                // Each getter overwrites this one vector, so every limit is handed on before the
                // next is read.
                btVector3 limit;
                d.getLinearLowerLimit(limit);
                c->setLinearLowerLimit(limit);
                d.getLinearUpperLimit(limit);
                c->setLinearUpperLimit(limit);
                d.getAngularLowerLimit(limit);
                c->setAngularLowerLimit(limit);
                d.getAngularUpperLimit(limit);
                c->setAngularUpperLimit(limit);
                twin = std::move(c);
                break;
            }
            // Leaves before the shared code below, which needs a twin; the bodies are then
            // unjoined in the copy.
            default: ++missingJoints; return;
        }
        twin->setBreakingImpulseThreshold(joint.getBreakingImpulseThreshold());
        // Bullet disables a joint that breaks rather than removing it, so this keeps broken joints
        // broken.
        twin->setEnabled(joint.isEnabled());
        // Bullet lists a joint on its bodies only when it was added with collisions between them
        // turned off. Finding it among A's refs therefore makes linkedCollide false, and
        // addConstraint below gets true for its disable argument.
        bool linkedCollide = true;
        btRigidBody& ownA = joint.getRigidBodyA();
        for (int i = 0; i < ownA.getNumConstraintRefs(); ++i)
            linkedCollide = linkedCollide && ownA.getConstraintRef(i) != &joint;
        world_.addConstraint(twin.get(), !linkedCollide);
        joints_.push_back(std::move(twin));
    }

    // Declaration order is construction order: the dispatcher needs the configuration, and the
    // world needs all four parts above it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    // Source body to its twin, filled by Copy and read by TwinOf; it owns neither.
    std::unordered_map<const btRigidBody*, btRigidBody*> bodies_;
};

}  // namespace vl::bench
