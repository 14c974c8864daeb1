// A run without a window: a fixed frame time at full speed, scripted input, one trace line per frame.
#pragma once

#include <ostream>

#include "app/AppOptions.h"

namespace vl {

// The trace goes to `out`, the one-line reason for a refused run to `err`; engine log lines go to
// stderr. Returns 0, 1 when the trace could not be written, or 2 when nothing was run.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vl
