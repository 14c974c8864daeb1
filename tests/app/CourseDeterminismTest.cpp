// The whole traversal course, physics included, repeats exactly from the same input and seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace vl {
namespace {

std::string TraceCourse() {
    const char* source = std::getenv("VL_SOURCE_DIR");
    const std::vector<std::string> args = {
        "--headless", "--scene", "Course", "--frames", "2100", "--seed", "7", "--quiet",
        "--input", std::string(source != nullptr ? source : ".") + "/src/content/course/course-run.json",
        "--trace", "Player/Transform.position", "Player/Transform.rotation",
        "Player/RigidbodyFirstPersonController.IsParkour", "Player/RigidbodyFirstPersonController.IsRolling"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunApp(args, out, err), 0) << err.str();
    return out.str();
}

TEST(CourseDeterminism, TheCourseRunGivesTheSameTraceTwice) {
    const std::string first = TraceCourse();
    const std::string second = TraceCourse();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2100);
    const auto parted = std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first;
    EXPECT_TRUE(first == second) << "the two runs part at byte " << (parted - first.begin());
    // The run really goes somewhere: the player ends far down the course, past the long drop.
    const std::string last = first.substr(first.rfind('\n', first.size() - 2) + 1);
    const auto position = nlohmann::json::parse(last)["Player/Transform.position"];
    EXPECT_GT(position[2].get<float>(), 150.0f) << last;
}

}  // namespace
}  // namespace vl
