#include "app/Windowed.h"

#include <cstdio>

namespace vl {

int RunWindowed(const AppOptions& /*options*/) {
    std::fputs("vaultline: the window is not built into this binary yet; use --headless\n", stderr);
    return 2;
}

}  // namespace vl
