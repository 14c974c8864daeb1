// The player's movement sounds, started and stopped from the state the movement publishes: a jump and a
// dash play once when they happen, the wall-run and slide loops sound while those last.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class AudioSource;
class RigidbodyFirstPersonController;
class Sliding;

class MovementSounds : public Component {
    VL_COMPONENT(MovementSounds)
public:
    Ref<AudioSource> jumpSound;     // plays once per ground jump
    Ref<AudioSource> dashSound;     // plays once per air dash that moves the body
    Ref<AudioSource> wallrunSound;  // looped while wall running
    Ref<AudioSource> slideSound;    // looped while sliding
    // Sideways speed that tells a dash from a dash spent with the stick centred, m/s.
    float dashSpeedThreshold = 5.0f;

    void OnStart() override;
    void OnFrame() override;

private:
    Ref<RigidbodyFirstPersonController> c_;
    Ref<Sliding> slide_;
    bool wasAfterJump_ = false;
    bool wasDodge_ = false;
};

}  // namespace vl
