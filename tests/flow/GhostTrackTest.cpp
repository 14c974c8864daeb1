/*
 * Checks how a ghost track gives a position for a time and how it survives its byte form. Both
 * tests start from the same three-sample track; the second encodes it, decodes it again, then
 * spoils the bytes or the values to show that decoding refuses each result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flow/GhostTrack.h"

namespace vl {
namespace {

GhostTrack Track() {
    GhostTrack t;
    t.positions = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 3.0f}};
    return t;
}

TEST(GhostTrack, FollowsItsSamplesByTimeAndStopsAtTheEnd) {
    const GhostTrack t = Track();
    EXPECT_EQ(t.At(0.0f), (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(t.At(0.05f), (Vector3{0.0f, 1.0f, 0.5f}));  // halfway to the second sample at 10 a second
    // 0.15 s is 1.5 samples, so the result lies halfway between the second and third: x is (0 + 2)
    // / 2 = 1 and z is (1 + 3) / 2 = 2.
    EXPECT_EQ(t.At(0.15f), (Vector3{1.0f, 1.0f, 2.0f}));
    EXPECT_EQ(t.At(100.0f), (Vector3{2.0f, 1.0f, 3.0f}));
    EXPECT_EQ(t.At(-1.0f), (Vector3{0.0f, 1.0f, 0.0f}));
}

TEST(GhostTrack, DecodesWhatItEncodesAndNothingElse) {
    const std::string bytes = Track().Encode();
    // A 16-byte header, then three 4-byte floats for each position: 52 bytes.
    EXPECT_EQ(bytes.size(), 16u + 3u * 12u);
    const auto back = GhostTrack::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->positions.size(), 3u);
    EXPECT_EQ(back->positions[2], (Vector3{2.0f, 1.0f, 3.0f}));

    GhostTrack notFinite = Track();
    notFinite.positions[1].y = std::numeric_limits<float>::quiet_NaN();
    GhostTrack far = Track();
    far.positions[0].x = 1e9f;
    GhostTrack badRate = Track();
    badRate.sampleRate = std::numeric_limits<float>::infinity();
    std::string countTooLarge = bytes;
    countTooLarge[15] = '\x7f';
    // The last four come out of Encode itself: bad values and a default track can be written, and
    // it is Decode that turns them away.
    const std::string cases[] = {"",
                                 "VLGHOST1",
                                 "VLGHOST2" + bytes.substr(8),
                                 bytes.substr(0, bytes.size() - 1),
                                 bytes + "x",
                                 countTooLarge,
                                 notFinite.Encode(),
                                 far.Encode(),
                                 badRate.Encode(),
                                 GhostTrack{}.Encode()};
    for (const std::string& c : cases) EXPECT_FALSE(GhostTrack::Decode(c).has_value()) << c.size();
}

}  // namespace
}  // namespace vl
