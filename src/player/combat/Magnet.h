// A point that pulls the player's body towards it while the player is within its radius, harder the
// closer the player is.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class Rigidbody;

class Magnet : public Component {
    VL_COMPONENT(Magnet)
public:
    ~Magnet() override;

    Vector3 m_Position;       // metres: the attraction point's offset from the object; default (0, 0, 0)
    float m_Radius = 10.0f;   // metres the pull reaches; default 10
    float m_Force = 100.0f;   // newtons at the point itself, falling to 0 at the radius; default 100
    Ref<Rigidbody> rb;        // the body of the object tagged "Player", found on the first tick

    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace vl
