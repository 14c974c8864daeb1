// The attack button: picks the blow the player's state calls for and starts its states on the body and
// leg controllers, whose clips then fire PlayerAttack's hooks. A wall run gives a wall kick off that
// wall, a slide a slide kick, the air a flying kick, the ground a punch, punch, kick combination.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vl {

class Animator;
class PlayerAttack;
class RigidbodyFirstPersonController;
class Wallrun;

class MeleeInput : public Component {
    VL_COMPONENT(MeleeInput)
public:
    ~MeleeInput() override;

    enum class Move { None, Punch1, Punch2, Kick, SlideKick, WallKickL, WallKickR, AirKickL, AirKickR };

    std::string AttackButton = "Fire2";  // named button that starts a blow
    float ComboWindow = 0.9f;            // s after a ground blow's press in which the next one follows on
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

    void OnStart() override;
    void OnFrame() override;

private:
    int combo_ = -1;            // index of the last ground blow in the combination
    float lastGroundPress_ = -1000.0f;
    bool leftAirKick_ = false;  // flying kicks alternate legs
};

}  // namespace vl
