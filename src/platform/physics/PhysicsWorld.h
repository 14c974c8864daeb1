// One scene's simulation (scene.System<PhysicsWorld>()): bodies, colliders, queries and the trigger
// and collision callbacks. Each fixed step: game transforms into bodies, one simulation step of
// exactly the fixed delta, drag, bodies back into transforms, then the callbacks in collider-id order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace vl {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current scene's world, created on first use.
    [[nodiscard]] static PhysicsWorld& Current();

    void BeginFixedStep() override;
    void FixedStep(float fixedDelta) override;
    // Places the drawn poses of interpolated bodies for this frame.
    void EndFrame() override;
    // Brings the world up to date with the scene (also done before every query when needed).
    void Sync();

    bool Raycast(const Vector3& origin, const Vector3& direction, Hit* hit, float maxDistance, LayerMask mask,
                 QueryTriggers triggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<Hit>& out, float maxDistance,
                   LayerMask mask, QueryTriggers triggers);
    int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                      QueryTriggers triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, Hit* hit, float maxDistance,
                    LayerMask mask, QueryTriggers triggers);

    [[nodiscard]] int BodyCount() const;
    [[nodiscard]] int ColliderCount() const;
    [[nodiscard]] std::uint64_t StepCount() const;
    [[nodiscard]] std::uint64_t RayCount() const;
    // Whole rebuilds of the broadphase trees, which follow a level being built.
    [[nodiscard]] std::uint64_t TreeRebuildCount() const;
    // Joints made and holding in the world.
    [[nodiscard]] int JointCount() const;

    // Component side.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void MarkDirty();

    struct Impl;
    [[nodiscard]] Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vl
