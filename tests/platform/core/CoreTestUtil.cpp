/*
 * Registers the recorder's counters and its ping for reflection.
 */
#include "CoreTestUtil.h"

namespace vl::test {
VL_FIELDS(Recorder, frames, afterFrames, physicsSteps)
VL_OPERATIONS(Recorder, Ping)
}  // namespace vl::test
