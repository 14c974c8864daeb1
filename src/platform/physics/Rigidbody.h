// A simulated body: the entity it sits on moves with it, together with the colliders on that entity
// and its children (one compound shape).
//
// Tuning fields are read at every physics step. Bad values are corrected in the field with one log
// line: mass that is zero, negative or NaN becomes kMinMass (or the last good value for NaN); a
// negative or NaN drag becomes 0. Forces, torques, velocities and positions that are not finite
// are refused with one log line and change nothing. Any force, velocity or move wakes the body.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class PhysicsWorld;

enum class ForceMode {
    Force,           // N, applied over the next step: dv = F / m * dt
    Acceleration,    // m/s^2, over the next step ignoring mass: dv = a * dt
    Impulse,         // N*s, at once: dv = J / m
    VelocityChange,  // m/s, at once ignoring mass: dv = v
};

// Freezes world-space axes of motion; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How the body is drawn between physics steps (the simulation is the same either way).
enum class RigidbodyInterpolation {
    None,         // at its simulated pose, which moves only when a step runs
    Interpolate,  // between its poses of the last two steps: one step behind, but smooth
};

class Rigidbody : public Component {
    VL_COMPONENT(Rigidbody)
public:
    static constexpr float kMinMass = 0.001f;  // kg

    float mass = 1.0f;          // kg, > 0; default 1
    float drag = 0.0f;          // 1/s, >= 0; each step v *= max(0, 1 - drag * dt); default 0
    float angularDrag = 0.05f;  // 1/s, >= 0; the same rule for angular velocity; default 0.05
    bool useGravity = true;
    // Kinematic bodies follow their transform (or MovePosition/MoveRotation), ignore forces and
    // push dynamic bodies with the velocity their motion implies.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Drawing only: the entity and its children are drawn interpolated (Transform::drawnPosition);
    // game code, queries and traces keep reading the simulated pose. Default None.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // m/s and rad/s, world space. Setting a frozen axis leaves it at zero.
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    // At a world point: the force plus the torque it makes about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre` with `force` scaled linearly from 1 at the centre to 0 at `radius`
    // (nothing beyond it, nothing for radius <= 0). The push is applied at the body's closest point to
    // the centre (its centre of mass if none is known), so an off-centre blast also spins it.
    // `upwardsModifier` (metres) lowers the apparent centre to throw bodies upward. A body exactly
    // at the centre is pushed straight up.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports
    // at the next step keeping the velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Entity-local (as Transform::TransformPoint takes it); by default the volume-weighted middle of
    // the body's solid colliders. Setting it fixes it until ResetCenterOfMass().
    [[nodiscard]] Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    [[nodiscard]] Vector3 worldCenterOfMass() const;
    // Velocity of the body at a world point, including spin (m/s).
    [[nodiscard]] Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    // Position and rotation of the body as the world sees it (the entity's, once synced).
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;

    void WakeUp();
    void Sleep();  // rests until pushed, moved or touched by a moving body
    [[nodiscard]] bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void* record_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    // Held while the body is not in a world, handed over when it joins one.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    bool customCenterOfMass_ = false;
};

}  // namespace vl
