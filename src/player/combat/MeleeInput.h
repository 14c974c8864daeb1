// The attack buttons: pick the blow the player's state calls for and start its states on the body and
// leg controllers, whose clips then fire PlayerAttack's hooks. A wall run gives a wall kick off that
// wall, a slide a slide kick, the air a flying kick, the ground a punch, punch, kick combination. The
// bash key throws a forearm, left and right in turn; the disarm key takes the gun of a gunman in reach,
// who reels and is hurt while the player stands still for the move.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vl {

class Animator;
class Collider;
class EnemyActionEntry;
class PlayerAttack;
class RigidbodyFirstPersonController;
class Wallrun;

class MeleeInput : public Component {
    VL_COMPONENT(MeleeInput)
public:
    ~MeleeInput() override;

    enum class Move {
        None, Punch1, Punch2, Kick, SlideKick, WallKickL, WallKickR, AirKickL, AirKickR, BashLeft, BashRight, Disarm
    };

    std::string AttackButton = "Fire2";  // named button that starts a blow
    int BashKey = 118;                   // V: a forearm bash
    int DisarmKey = 120;                 // X: take the gun of the gunman in reach
    float ComboWindow = 0.9f;            // s after a ground blow's press in which the next one follows on
    float DisarmReach = 2.0f;            // m ahead of the eye a gunman can be disarmed from
    float DisarmDamage = 60.0f;          // dealt to the disarmed enemy
    float DisarmStun = 1.2f;             // s the disarmed enemy stays in its action state
    Ref<PlayerAttack> attack;            // found in the rig at the first tick
    Ref<RigidbodyFirstPersonController> rbfps;
    Ref<Wallrun> wallrun;
    Ref<Animator> body;  // the attack's PlayerAnim unless set
    Ref<Animator> legs;  // the attack's legs unless set
    Ref<Entity> reach;   // the hit volumes' pivot: given the camera's pitch every frame, without its shake
    Ref<Entity> cam;     // the first-person camera, the pitch pivot

    // The blow a press starts now, or None when the player may not attack.
    [[nodiscard]] Move Choose() const;
    // Starts `move` as a press would (None does nothing).
    void Begin(Move move);
    // The bash a press of the bash key starts now, or None.
    [[nodiscard]] Move ChooseBash() const;
    // The enemy a press of the disarm key would disarm now, or null.
    [[nodiscard]] EnemyActionEntry* DisarmTarget();
    // Disarms `enemy`: its body state, its stun and damage, the player held still until the move's end.
    void Disarm(EnemyActionEntry& enemy);

    void OnStart() override;
    void OnFrame() override;

private:
    [[nodiscard]] bool MayStartBlow() const;
    void ReleaseAfterDisarm();

    int combo_ = -1;            // index of the last ground blow in the combination
    float lastGroundPress_ = -1000.0f;
    bool leftAirKick_ = false;  // flying kicks alternate legs
    bool leftBash_ = false;     // bashes alternate arms
    const char* disarmState_ = nullptr;  // the disarm under way, until its state has ended
    bool disarmSeen_ = false;            // its state has been seen playing
    std::vector<Collider*> overlap_;     // reused by the disarm's reach test
};

}  // namespace vl
