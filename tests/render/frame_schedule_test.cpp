// The capture tool's schedule at the ends of the demo-time range: the first
// frame at or after a time is never before it and its predecessor always is,
// also where k * 1000 / fps passes 2^31 - 1 ms (a 32-bit time wrapped there).
#include "tools/render/FrameSchedule.h"

#include <gtest/gtest.h>

#include <climits>

TEST(FrameSchedule, FirstFrameAtOrAfterATimeAtTheEndsOfTheRange) {
    for (int fps : {1, 7, 24, 60, 999, 1000})
        for (long long ms : {0LL, 1LL, 999LL, INT_MAX - 1LL, INT_MAX + 0LL}) {
            const FrameSchedule schedule{fps};
            const long long k = schedule.firstAtOrAfter(ms);
            EXPECT_GE(schedule.timeOf(k), ms) << fps << " fps, " << ms << " ms";
            if (k > 0) {
                EXPECT_LT(schedule.timeOf(k - 1), ms) << fps << " fps, " << ms << " ms";
            }
        }
}
