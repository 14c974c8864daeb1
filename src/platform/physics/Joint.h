// Base of every joint: ties this entity's rigid body to another body, or to a fixed point in the
// world, at an anchor.
//
// The joint is made at the first physics step (or query) that finds both bodies in the world; the
// bodies' poses at that moment are its rest pose, and the anchor and axis are read then. It is
// remade when either body's shape changes and taken out when either body leaves the world. A
// connected body that is destroyed leaves this body free: the joint stays out until a live body is
// connected again. Breaking takes it out for good.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace vl {

class PhysicsWorld;
class Rigidbody;

enum class JointKind { Fixed, Hinge, BallSocket };

class Joint : public Component {
    VL_COMPONENT(Joint)
public:
    static constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

    Ref<Rigidbody> connectedBody;  // null: held to the world where the anchor stands when made
    Vector3 anchor;                // this entity's local space; default (0, 0, 0)
    Vector3 axis{1.0f, 0.0f, 0.0f};  // this entity's local space; hinge axis, twist axis; default x
    float breakForce = kUnbreakable;  // N, >= 0; a step that needs more breaks the joint; default never
    bool enableCollision = false;     // whether the two joined bodies collide with each other

    [[nodiscard]] virtual JointKind kind() const = 0;
    // Made and holding: both bodies are in the world and the joint has not broken.
    [[nodiscard]] bool IsConnected() const;
    [[nodiscard]] bool IsBroken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void* record_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool broken_ = false;
};

}  // namespace vl
