// Play in a window: the main menu, or the scene given; --screenshot renders one frame to a PNG.
#pragma once

#include "app/AppOptions.h"

namespace vl {

// Returns the process exit status.
int RunWindowed(const AppOptions& options);

}  // namespace vl
