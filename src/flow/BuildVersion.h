// The build's version as saved runs name it: a run replays exactly only on the build that saved it.
#pragma once

namespace vl {

inline constexpr const char* kBuildVersion = "0.15";

}  // namespace vl
