// The vaultline program: reads the command line and starts a windowed or headless run.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace vl {

// `args` excludes the program name. Returns the exit status: 2 for a command-line mistake.
int RunApp(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace vl
