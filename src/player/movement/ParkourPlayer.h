// Traversal component on the arms object: applies the drag schedule, mirrors its traversal state into the
// controller's flags and chooses the free-look mode each frame. The traversal moves themselves come later.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "player/movement/PartnerField.h"

namespace vl {

class RigidbodyFirstPersonController;
class SimpleMouseRotator;
class Sliding;
class Wallrun;
class Rigidbody;

class ParkourPlayer : public Component {
    VL_COMPONENT(ParkourPlayer)
public:
    Ref<SimpleMouseRotator> SecondaryCam;  // the secondary free-look view; scene
    Ref<Entity> legsrenderer;              // legs model, hidden on ladders; scene

    // Traversal state, mirrored into the controller at the start of each tick.
    bool isparkour = false;
    bool Vaulting = false;
    bool Climbing = false;
    bool Laddering = false;
    bool MonkeyBarring = false;
    bool Zipline = false;
    bool Afterparkour = false;
    bool roll = false;

    void OnStart() override;
    void OnFrame() override;

    // Hands control of the view back after a free-look phase, unless a traversal is under way.
    void canrotate();
    void InvokeNextFrame(const std::string& op);

private:
    void ApplyFreeLookModes();
    void HandBack();

    Ref<RigidbodyFirstPersonController> c_;
    Ref<Rigidbody> rb_;
    Ref<Wallrun> wallrun_;
    Ref<Sliding> sliding_;
    PartnerField<bool> topIsrotate_{"TopRotate", "isrotate"};
    PartnerField<bool> topIsrotatetowardspoint_{"TopRotate", "isrotatetowardspoint"};
    bool once = false;  // a free-look phase is active
};

}  // namespace vl
