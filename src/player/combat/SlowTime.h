// The time scale and the physics step that follows it: slow motion runs the world at a fraction of
// real time with proportionally shorter physics steps, so bodies move as smoothly as at full speed.
#pragma once

namespace vl::SlowTime {

inline constexpr float kNormalStep = 0.02f;  // seconds of physics step at time scale 1

// Time scale `scale` and physics step `scale` x 0.02 s.
void Set(float scale);

}  // namespace vl::SlowTime
