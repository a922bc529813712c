#include "show/DemoClock.h"

#include <gtest/gtest.h>

TEST(DemoClock, FirstFrameDeltaEqualsDemoTimeAndEqualReadingsGiveZero) {
    DemoClock clock;
    clock.start(1000);
    FrameTime first = clock.read(1250);
    EXPECT_EQ(first.demoTime, 250);
    EXPECT_EQ(first.frameDelta, 250);
    FrameTime same = clock.read(1250);
    EXPECT_EQ(same.demoTime, 250);
    EXPECT_EQ(same.frameDelta, 0);
    FrameTime next = clock.read(1266);
    EXPECT_EQ(next.demoTime, 266);
    EXPECT_EQ(next.frameDelta, 16);
}

TEST(DemoClock, SurvivesTheTickCounterWrapping) {
    DemoClock clock;
    clock.start(0xFFFFFF00u);
    FrameTime t = clock.read(0x00000010u);
    EXPECT_EQ(t.demoTime, 0x110);
    EXPECT_EQ(t.frameDelta, 0x110);
}

// A play that begins mid-show: the clock reads the moment at once, and the
// next frame's delta is the time since then, across a wrap of the counter too.
TEST(DemoClock, StartedAtAMomentReadsItAndCountsOnFromIt) {
    DemoClock clock;
    clock.startAt(0xFFFFFFF0u, 100000);
    FrameTime first = clock.read(0xFFFFFFF0u);
    EXPECT_EQ(first.demoTime, 100000);
    EXPECT_EQ(first.frameDelta, 0);
    FrameTime next = clock.read(0x00000007u);
    EXPECT_EQ(next.demoTime, 100023);
    EXPECT_EQ(next.frameDelta, 23);
}
