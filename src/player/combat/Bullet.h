// An enemy's physical bullet: flies straight along its forward axis, hurts the player it meets (through
// the damage entry that ignores invincibility), leaves an impact effect where it stops and is removed
// on its first contact or after its lifetime.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vl {

class Rigidbody;

class Bullet : public Component {
    VL_COMPONENT(Bullet)
public:
    ~Bullet() override;

    std::string Impact;        // template spawned at the contact, looking along its normal; none when empty
    float destroyAfter = 3.0f; // seconds of life; default 3
    float speed = 10.0f;       // m/s along its forward axis; default 10
    int damage = 10;           // health points taken from the player; the shooter sets it per shot
    Ref<Rigidbody> rb;         // its own body; found on the object when left empty

    void OnCreate() override;
    void OnStart() override;
    void OnCollisionEnter(const Contact& contact) override;

private:
    Routine DestroyLater();

    bool spent_ = false;  // later contacts of the frame it hit find it already gone
};

}  // namespace vl
