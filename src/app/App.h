// The vaultline program: reads the command line and starts a windowed or headless run.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "app/Windowed.h"

namespace vl {

// `args` excludes the program name. Returns the exit status: 2 for a command-line mistake.
// `observer` hears about a windowed run.
int RunApp(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const WindowedObserver& observer = {});

}  // namespace vl
