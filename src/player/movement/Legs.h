// Receives the leg animations' events: footsteps, and the start and end of each kick for the melee part.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace vl {

class AudioSource;
class PlayerAttack;
class RigidbodyFirstPersonController;

class Legs : public Component {
    VL_COMPONENT(Legs)
public:
    Ref<AudioSource> _AudioSourceFootstep;  // scene
    std::vector<AudioClipPtr> footstep;     // one is chosen per step; scene
    float pitchvariance = 0.1f;             // +- pitch around the source's own; scene

    void OnStart() override;

    void Step1();
    void StartKick();
    void Endkick();
    void StartSlideKick();
    void EndSlidekick();
    void StartKickR();
    void EndkickR();
    void StartKickL();
    void EndkickL();
    void StartKickRT();
    void EndkickRT();
    void StartKickLT();
    void EndkickLT();

private:
    Ref<RigidbodyFirstPersonController> c_;
    Ref<PlayerAttack> attack_;  // null until the melee part is on the player: the kicks do nothing
    float pitch = 1.0f;
};

}  // namespace vl
