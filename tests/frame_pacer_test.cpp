#include "show/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// What a run of the pacer gave: the display frames (by index) that showed
// a new frame of the show.
struct PacedRun {
    std::vector<long> newFrames;  // indices of the display frames, rising
    double seconds = 0;           // length of the run
    size_t settled = 1;           // gaps are counted from this new frame on

    double perSecond() const { return newFrames.size() / seconds; }
    // Fewest and most display frames from one new frame to the next.
    long shortestGap() const { return gap([](long a, long b) { return std::min(a, b); }, 1L << 30); }
    long longestGap() const { return gap([](long a, long b) { return std::max(a, b); }, 0); }

    template <typename Pick>
    long gap(Pick pick, long start) const {
        long result = start;
        for (size_t i = settled; i < newFrames.size(); ++i) result = pick(result, newFrames[i] - newFrames[i - 1]);
        return result;
    }
};

// A display refreshing at `hz`, each refresh up to `jitterMs` early or late
// (a fixed seed: the same run every time).
struct Display {
    double hz;
    double jitterMs;
    std::mt19937 random{18};

    double periodMs() const { return 1000.0 / hz; }
    double frameTime(long index) {
        std::uniform_real_distribution<double> jitter(-jitterMs, jitterMs);
        return 5000 + index * periodMs() + (jitterMs > 0 ? jitter(random) : 0);
    }
};

// The web player's way: the pacer is asked at every display frame.
PacedRun askEveryDisplayFrame(Display display, double seconds, int ceiling = FramePacer::defaultCeiling) {
    FramePacer pacer(ceiling);
    PacedRun run;
    run.seconds = seconds;
    const long frames = std::lround(seconds * display.hz);
    for (long i = 0; i < frames; ++i)
        if (pacer.displayFrame(display.frameTime(i))) run.newFrames.push_back(i);
    return run;
}

// The native player's way: draw (taking `drawMs`), sleep until the pacer
// says to flip, flip (which returns at the first display frame after that),
// tell the pacer. `stallAtMs`: one frame there takes 100 ms more to draw.
PacedRun flipAndWait(Display display, double seconds, double drawMs, int ceiling = FramePacer::defaultCeiling,
                double stallAtMs = -1) {
    FramePacer pacer(ceiling);
    PacedRun run;
    run.seconds = seconds;
    // The second frame comes at once, its flip showing the display's period,
    // so the first three may come on neighbouring refreshes.
    run.settled = 3;
    const double period = display.periodMs();
    double now = 5000;
    bool stalled = false;
    while (now < 5000 + seconds * 1000) {
        double drawEnd = now + drawMs;
        if (stallAtMs >= 0 && !stalled && now >= 5000 + stallAtMs) {
            drawEnd += 100;
            stalled = true;
        }
        const double flipAt = std::max(drawEnd, pacer.nextFlipStart());
        const long shown = std::lround(std::ceil((flipAt - 5000) / period));
        const double shownAt = 5000 + shown * period;
        run.newFrames.push_back(shown);
        pacer.frameShown(shownAt, flipAt > drawEnd);
        now = shownAt;
    }
    return run;
}

// New frames a second at a display rate when the ceiling is 60, and the
// fewest and most display frames between them: every refresh up to 60 Hz,
// evenly spread above it.
struct RateCase {
    double hz;
    double expectedPerSecond;
    long shortestGap;
    long longestGap;
};
const RateCase rateCases[] = {
    {50, 50, 1, 1},   {60, 60, 1, 1},   {75, 60, 1, 2},   {90, 60, 1, 2},
    {120, 60, 2, 2},  {144, 60, 2, 3},  {165, 60, 2, 3},  {240, 60, 4, 4},
};

std::string describe(const RateCase& c) { return std::to_string(int(c.hz)) + " Hz"; }

}  // namespace

TEST(FramePacer, EveryDisplayRateGetsSixtyEvenlySpreadOrEveryRefresh) {
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(describe(c));
        const PacedRun run = askEveryDisplayFrame({c.hz, 0}, 10);
        EXPECT_NEAR(run.perSecond(), c.expectedPerSecond, 0.2);
        EXPECT_EQ(run.shortestGap(), c.shortestGap);
        EXPECT_EQ(run.longestGap(), c.longestGap);
    }
}

// Animation frames and flips never come exactly on time: a millisecond
// either way changes which refresh is nearest now and then, never the rate,
// and never leaves a gap the display does not need.
TEST(FramePacer, JitteredDisplayFramesKeepTheRateAndTheSpacing) {
    for (const RateCase& c : rateCases) {
        SCOPED_TRACE(describe(c));
        const PacedRun run = askEveryDisplayFrame({c.hz, 1.0}, 10);
        EXPECT_NEAR(run.perSecond(), c.expectedPerSecond, 0.5);
        EXPECT_GE(run.shortestGap(), std::max(1L, c.shortestGap - 1));
        EXPECT_LE(run.longestGap(), c.longestGap + 1);
        if (c.hz <= 60) {
            EXPECT_EQ(run.longestGap(), 1) << "a refresh without a new frame";
        }
    }
}

TEST(FramePacer, FlipsThatWaitForTheDisplayGetTheSameRates) {
    for (const RateCase& c : rateCases) {
        for (double drawMs : {0.5, 3.0}) {
            SCOPED_TRACE(describe(c) + ", drawing takes " + std::to_string(drawMs) + " ms");
            const PacedRun run = flipAndWait({c.hz, 0}, 10, drawMs);
            EXPECT_NEAR(run.perSecond(), c.expectedPerSecond, 0.25);  // and the one flipped at once
            EXPECT_EQ(run.shortestGap(), c.shortestGap);
            EXPECT_EQ(run.longestGap(), c.longestGap);
        }
    }
}

// A frame held back 100 ms: the show goes on from there at the same pace.
// At most one interval is made up, by the frames after it coming on the
// next refreshes; the rest of the stall's frames are lost.
TEST(FramePacer, AStalledFrameIsNotMadeUpWithABurst) {
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "flips" : "animation frames");
        PacedRun run;
        run.settled = 3;
        const Display display{144, 0};
        if (native) {
            run = flipAndWait(display, 4, 1.0, FramePacer::defaultCeiling, 2000);
        } else {
            // The display frames of 100 ms never come.
            FramePacer pacer;
            Display clock = display;
            run.seconds = 4;
            for (long i = 0; i < 4 * 144; ++i) {
                if (i > 288 && i < 288 + 15) continue;
                if (pacer.displayFrame(clock.frameTime(i))) run.newFrames.push_back(i);
            }
        }
        long neighbours = 0;
        for (size_t i = run.settled; i < run.newFrames.size(); ++i)
            neighbours += run.newFrames[i] - run.newFrames[i - 1] == 1;
        EXPECT_LE(neighbours, 2) << "new frames on neighbouring refreshes";
        // Of the stall's six frames, one or two are made up, not all.
        EXPECT_GT(run.perSecond(), 58.5);
        EXPECT_LT(run.perSecond(), 59.8);
    }
}

// Drawing that now and then takes longer than a refresh: the flips the
// pacer did not wait for come back a refresh or two late, so the period it
// learns is too long and it flips some frames early. Those still take their
// turn: never above 60 a second.
TEST(FramePacer, IrregularDrawingNeverLiftsTheRate) {
    for (double hz : {144.0, 240.0}) {
        for (double slowShare : {0.2, 0.4, 0.6}) {
            SCOPED_TRACE(std::to_string(int(hz)) + " Hz, " + std::to_string(slowShare) + " of the frames slow");
            const double period = 1000 / hz;
            std::mt19937 random(18);
            std::uniform_real_distribution<double> uniform(0, 1);
            FramePacer pacer;
            double now = 0;
            int frames = 0;
            for (; now < 10000; ++frames) {
                const double drawn = now + (uniform(random) < slowShare ? (1.5 + uniform(random)) * period : 0.5);
                const double flipAt = std::max(drawn, pacer.nextFlipStart());
                now = std::ceil(flipAt / period) * period;  // the display frame the flip returns at
                pacer.frameShown(now, flipAt > drawn);
            }
            EXPECT_LE(frames / 10.0, 60.25);
            EXPECT_GE(frames / 10.0, 58);
        }
    }
}

// The viewer's own ceiling, also above the display's rate, or none at all.
TEST(FramePacer, AnotherCeilingOrNone) {
    struct Case {
        double hz;
        int ceiling;
        double expectedPerSecond;
    };
    for (const Case c : {Case{144, 30, 30}, Case{144, 100, 100}, Case{60, 120, 60}, Case{144, 0, 144},
                         Case{240, 0, 240}}) {
        SCOPED_TRACE(std::to_string(int(c.hz)) + " Hz, ceiling " + std::to_string(c.ceiling));
        EXPECT_NEAR(askEveryDisplayFrame({c.hz, 0}, 10, c.ceiling).perSecond(), c.expectedPerSecond, 0.2);
        EXPECT_NEAR(flipAndWait({c.hz, 0}, 10, 1.0, c.ceiling).perSecond(), c.expectedPerSecond, 0.25);
    }
}

// Flips that do not wait at all (the display's pacing switched off, a
// ceiling asked for): the sleep alone keeps the ceiling.
TEST(FramePacer, FlipsThatReturnAtOnceAreHeldToTheCeiling) {
    for (int ceiling : {60, 25}) {
        SCOPED_TRACE(ceiling);
        FramePacer pacer(ceiling);
        double now = 0;
        int frames = 0;
        for (; now < 10000; ++frames) {
            const double drawn = now + 0.7;
            now = std::max(drawn, pacer.nextFlipStart());
            pacer.frameShown(now, now > drawn);
        }
        EXPECT_NEAR(frames / 10.0, ceiling, 1.0);
    }
}

TEST(FramePacer, WithoutACeilingNothingWaits) {
    FramePacer pacer(0);
    pacer.frameShown(100, false);
    EXPECT_EQ(pacer.nextFlipStart(), 100);
    pacer.frameShown(101, false);
    EXPECT_EQ(pacer.nextFlipStart(), 101);
}

// The median period: one stalled frame among many does not move it, a
// display that changed its rate moves it within a few frames.
TEST(FramePacer, LearnsTheDisplayPeriodDespiteOneStall) {
    FramePacer pacer(0);
    double t = 0;
    for (int i = 0; i < 20; ++i) pacer.displayFrame(t += 7);
    pacer.displayFrame(t += 250);
    EXPECT_DOUBLE_EQ(pacer.displayPeriodMs(), 7);
    for (int i = 0; i < 6; ++i) pacer.displayFrame(t += 16);
    EXPECT_DOUBLE_EQ(pacer.displayPeriodMs(), 16);
}

TEST(FrameCeiling, ParsesWholeNumbersInRangeOnly) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (const Case c : {Case{"60", 60}, Case{"0", 0}, Case{"144", 144}, Case{"1000", 1000}, Case{"0030", 30},
                         Case{"1001", std::nullopt}, Case{"99999999999", std::nullopt}, Case{"", std::nullopt},
                         Case{"-1", std::nullopt}, Case{"60.5", std::nullopt}, Case{" 60", std::nullopt},
                         Case{"60fps", std::nullopt}, Case{"abc", std::nullopt}, Case{nullptr, std::nullopt}}) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(parseFrameCeiling(c.text), c.value);
    }
}
