/*
 * Feeds known frame times into FrameStats and checks its two outputs: percentiles over the
 * recorded work times, and the on-screen counter that follows recent frames. Each record takes the
 * work time and then the frame interval, both in seconds, while the texts show milliseconds.
 */
#include "engine/FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, PercentilesAreNearestRankOfTheWorkTimes) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.percentile(50), 0);
    EXPECT_EQ(stats.line(), "frame_ms: frames=0 p50=0.000 p99=0.000 max=0.000");
    // 100 frames of 1..100 ms, recorded out of order.
    for (int i = 0; i < 100; ++i) stats.record(((i * 37) % 100 + 1) / 1000.0, 1 / 60.0);
    // Of 100 sorted values the 50th is 50 ms; nearest rank picks a recorded value and does not
    // interpolate.
    EXPECT_DOUBLE_EQ(stats.percentile(50), 0.050);
    EXPECT_DOUBLE_EQ(stats.percentile(99), 0.099);
    EXPECT_DOUBLE_EQ(stats.percentile(100), 0.100);
    EXPECT_DOUBLE_EQ(stats.max(), 0.100);
    EXPECT_EQ(stats.line(), "frame_ms: frames=100 p50=50.000 p99=99.000 max=100.000");

    // One slow frame in 50 shows in p99 and max, not in p50.
    engine::FrameStats spiky;
    for (int i = 0; i < 50; ++i) spiky.record(i == 20 ? 0.2 : 0.002, 1 / 60.0);
    // With 50 frames, p50 is the 25th value, 2 ms, and p99 is rank 49.5 rounded up to 50, the slow
    // one.
    EXPECT_DOUBLE_EQ(spiky.percentile(50), 0.002);
    EXPECT_DOUBLE_EQ(spiky.percentile(99), 0.2);
}

TEST(FrameStats, TheCounterShowsTheRecentRateAndWork) {
    engine::FrameStats stats;
    for (int i = 0; i < 300; ++i) stats.record(0.004, 1 / 30.0);
    EXPECT_EQ(stats.counterText(), "30 fps  4.0 ms");
    for (int i = 0; i < 300; ++i) stats.record(0.001, 1 / 60.0);
    EXPECT_EQ(stats.counterText(), "60 fps  1.0 ms") << "old frames fade out of the counter";
}

}  // namespace
