// The helicopter's synthesized sounds: the rotor's chop over the turbine's whine (a seamless loop),
// the rotors running down as it falls, and the door gun's burst.
#pragma once

#include "platform/audio/AudioSynth.h"

namespace vl::content {

inline constexpr float kRotorLoopSeconds = 2.0f;
inline constexpr float kRotorFailSeconds = 4.0f;
inline constexpr float kDoorGunSeconds = 0.25f;

[[nodiscard]] SynthBuffer RotorLoop();
[[nodiscard]] SynthBuffer RotorFailing();
[[nodiscard]] SynthBuffer DoorGunShot();

}  // namespace vl::content
