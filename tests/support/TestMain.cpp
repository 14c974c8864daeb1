// Test entry point: engine log lines stay quiet unless VL_LOG=1, tests read them through LogCapture.
// Sound goes to OpenAL's null device and SDL's dummy driver unless the caller chose otherwise, and
// VL_SOURCE_DIR names the source tree for tests that read content files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VL_SOURCE_DIR", VL_SOURCE_DIR_PATH, 0);
    const char* log = std::getenv("VL_LOG");
    vl::Log::SetEcho(log != nullptr && log[0] == '1');
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
