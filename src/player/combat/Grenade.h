// A thrown or launched item of the player's: grenade, molotov, rocket or nail bomb, told apart by one
// kind flag set on its template. Grenades and rockets blast what is near them on meeting scenery, the
// nail bomb releases its needles, the molotov settles into a fire that burns nearby enemies; any item
// left undetonated is gone 10 s after it was spawned.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace vl {

class Collider;
class Rigidbody;

class Grenade : public Component {
    VL_COMPONENT(Grenade)
public:
    ~Grenade() override;

    static constexpr float kLifetime = 10.0f;        // seconds from the first tick to `Gone`
    static constexpr float kGrenadeRadius = 6.0f;    // metres
    static constexpr float kGrenadeDamage = 20.0f;   // per "enemy" collider in the blast
    static constexpr float kPlayerUpFactor = 2.5f;   // the player is thrown harder than other bodies
    static constexpr float kPlayerOutFactor = 3.0f;
    static constexpr float kRocketRadius = 5.0f;     // metres
    static constexpr float kRocketDamage = 50.0f;    // per "enemy" collider in the blast
    static constexpr float kHullDamage = 100.0f;     // to a helicopter, times the damage multiplier
    static constexpr float kRocketStopSpeed = 1.0f;  // m/s: a rocket this slow in contact detonates
    static constexpr float kSettleSpeed = 0.5f;      // m/s: a molotov this slow settles
    static constexpr float kFireRadius = 7.0f;       // metres
    static constexpr float kFireDamage = 5.0f;       // per "enemy" collider in the fire, per tick
    static constexpr int kLastFireTick = 4;          // ticks 0..4: five in all
    static constexpr float kFirePeriod = 1.0f;       // seconds between fire ticks
    static constexpr float kFireLifetime = 7.0f;     // seconds from settling to `Gone`

    Ref<Rigidbody> rb;        // its own body; found on the object when left empty
    bool PipeBomb = false;    // grenade
    bool Molotov = false;
    bool RPG = false;         // rocket
    bool NailBomb = false;
    std::string explosion;    // template of the blast effect spawned at detonation; none when empty
    float up_power = 5.0f;    // m/s upwards given to bodies in the blast; default 5
    float power = 10.0f;      // m/s outwards given by a grenade blast; default 10
    float rpg_power = 15.0f;  // m/s outwards given by a rocket blast; default 15
    std::string needle;       // template a nail bomb releases; none when empty
    float mollytimer = 0.0f;  // seconds to the molotov's next fire tick
    int ticks = 0;            // fire ticks dealt so far
    Ref<Entity> Fire;         // the molotov's fire, shown when it settles
    Ref<Entity> GFX;          // the molotov's bottle, hidden when it settles

    void Gone();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Contact& contact) override;
    void OnCollisionStay(const Contact& contact) override;

private:
    void OnContact(const Contact& contact);
    // Sound, removal at the end of the frame, the blast effect, and the colliders within `radius`.
    void Detonate(float radius);
    void GrenadeBlast();
    void RocketBlast();
    void ReleaseNeedles();
    void Settle();
    void Burn();

    Physics::RecycledColliders nearby_;  // reused by every blast and fire tick; a copy's list costs no heap
    bool detonated_ = false;         // a second contact in the same frame finds the item already gone
    bool settled_ = false;
};

}  // namespace vl
