// Test entry point: engine log lines stay quiet unless VL_LOG=1, tests read them through LogCapture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    const char* log = std::getenv("VL_LOG");
    vl::Log::SetEcho(log != nullptr && log[0] == '1');
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
