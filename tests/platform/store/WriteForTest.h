// Puts a file in place for a store test, creating its folders; the test fails if it cannot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/Files.h"

namespace vl::test {

inline void Write(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(Files::WriteAtomic(path, data)) << path;
}

}  // namespace vl::test
