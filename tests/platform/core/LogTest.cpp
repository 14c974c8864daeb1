/*
 * Shows how log captures collect lines and how their queries match. Each capture records from its
 * construction on, and an inner one does not take lines away from the outer.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace vl {
namespace {

TEST(Log, CaptureRecordsLevelsAndNests) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Warn("two");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Warn);
    }
    Log::Info("one");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Info);
    // Counts whole lines, including one logged after the inner capture had ended. Contains also
    // compares whole lines, so "tw" matches only as a substring.
    EXPECT_EQ(outer.Count("one"), 2);
    EXPECT_TRUE(outer.Contains("two"));
    EXPECT_FALSE(outer.Contains("tw"));
    EXPECT_TRUE(outer.ContainsSubstring("tw"));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

}  // namespace
}  // namespace vl
