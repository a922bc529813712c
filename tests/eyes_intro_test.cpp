// Eyes in the dark: the random places, the timing of pairs and match
// pictures at their single-precision thresholds, the flight and its bob.
#include "draw/GlibcRandom.h"
#include "effects/EyesIntro.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::rgbAt;

namespace {

// A picture whose pixels all differ from their neighbours and from black.
SDL_Surface* picture(int w, int h, Uint32 seedColour) {
    // The last mask is 0, so the surface has no alpha and is copied as opaque. Each pixel adds x *
    // 16 + y to the seed colour, which keeps pixels distinct while y stays below 16; the largest
    // addition used here is 3 * 16 + 5 = 53. The caller owns the surface.
    SDL_Surface* p = makeSurface(w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(p->pixels)[y * p->pitch / 4 + x] = seedColour + Uint32(x * 16 + y);
    return p;
}

// Compares every pixel of the picture exactly, so a single pixel covered by a later drawing makes
// the answer false.
bool drawnAt(SDL_Surface* screen, SDL_Surface* pic, int x, int y) {
    for (int py = 0; py < pic->h; ++py)
        for (int px = 0; px < pic->w; ++px)
            if (rgbAt(screen, x + px, y + py) != rgbAt(pic, px, py)) return false;
    return true;
}

class EyesIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = makeScreen();
        media.eyes = picture(3, 2, 0xC00000);
        media.match = picture(4, 6, 0x00C000);
        media.litMatch = picture(4, 3, 0x0000C0);
        // The constructor draws the places from this shared generator, so the seed must be set
        // first. It also keeps the places independent of whichever tests ran before.
        testsupport::random().seed(77);
        eyes = new EyesIntro(Stage{screen, clock, media, testsupport::random()});
    }
    void TearDown() override {
        delete eyes;
        SDL_FreeSurface(media.eyes);
        SDL_FreeSurface(media.match);
        SDL_FreeSurface(media.litMatch);
        SDL_FreeSurface(screen);
    }
    // Wipes earlier frames, so that drawnAt cannot match pixels left over from them.
    void clear() { SDL_FillRect(screen, nullptr, 0); }
    // Jumps to the moment the ninth pair has just been added.
    void ninthPairAdded() {
        eyes->pairCount = 9;
        // The float 1.2f widened to double is about 1.20000005, slightly above 1.2. Writing plain
        // 1.2 here would shift the threshold the tests probe.
        eyes->interval = static_cast<double>(1.2f);
        eyes->timer = 0;
    }

    SDL_Surface* screen = nullptr;
    FixedClock clock{157};  // bob 39 at this reading
    MediaCatalogue media;
    EyesIntro* eyes = nullptr;
};

TEST_F(EyesIntroTest, PlacesThePairsWithEighteenRandCallsInOrder) {
    struct Range {
        int xBase, xSpan, yBase, ySpan;
    };
    // In order of creation, not from left to right. Pair 0, for example, gets x from 395 to 494
    // and y from 20 to 203; pairs 5 and 6 have only 25 columns to fall in.
    const Range ranges[9] = {{395, 100, 20, 184}, {20, 100, 240, 184},  {470, 100, 240, 184},
                             {95, 100, 20, 184},  {320, 100, 240, 184}, {20, 25, 20, 184},
                             {545, 25, 20, 184},  {170, 100, 240, 184}, {245, 100, 20, 184}};
    GlibcRandom generator(77);
    for (int i = 0; i < 9; ++i) {
        // Declarators are initialised from left to right, so x surely takes the first number and y
        // the second.
        const int rx = generator.next(), ry = generator.next();
        EXPECT_EQ(eyes->pairs[i].x, ranges[i].xBase + rx % ranges[i].xSpan) << "pair " << i;
        EXPECT_EQ(eyes->pairs[i].y, ranges[i].yBase + ry % ranges[i].ySpan) << "pair " << i;
    }
    EXPECT_EQ(eyes->pairCount, 0);
    EXPECT_FALSE(eyes->fled);
}

struct GatherCase {
    const char* name;
    std::vector<int> frameDeltas;
    int pairCount;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EyesGathering : public EyesIntroTest, public ::testing::WithParamInterface<GatherCase> {};

TEST_P(EyesGathering, AddsOnePairPerIntervalAtTheSinglePrecisionThresholds) {
    for (int delta : GetParam().frameDeltas) eyes->drawFrame(delta);
    EXPECT_EQ(eyes->pairCount, GetParam().pairCount);
}

// 300 ms is short because 0.3 lies below 0.3f, about 0.30000001. The case {301, 1200} shows that
// the timer restarts at zero: a carried-over millisecond would make 1.201 s and add a second pair.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, EyesGathering,
    ::testing::Values(GatherCase{"exactly_300ms_is_short", {300}, 0},
                      GatherCase{"301ms_adds_the_first", {301}, 1},
                      GatherCase{"sums_of_small_frames", {150, 150}, 0},
                      GatherCase{"sums_passing_the_threshold", {150, 151}, 1},
                      GatherCase{"exactly_1200ms_is_short", {301, 1200}, 1},
                      GatherCase{"1201ms_adds_the_second", {301, 1201}, 2},
                      GatherCase{"long_frame_adds_one_and_drops_the_rest", {301, 5000, 0}, 2},
                      GatherCase{"zero_frames_add_nothing", {0, 0, 0}, 0},
                      GatherCase{"never_more_than_nine", std::vector<int>(20, 1201), 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EyesIntroTest, NewPairIsFirstDrawnInTheNextFrame) {
    // Steps of 60 and 30 pixels keep the 3 by 2 pictures from overlapping, so each place can be
    // checked alone.
    for (int i = 0; i < 9; ++i) eyes->pairs[i] = {20 + 60 * i, 40 + 30 * i};
    eyes->drawFrame(301);
    EXPECT_FALSE(drawnAt(screen, media.eyes, 20, 40));
    // A frame of no time draws the pair counted before it without adding another.
    eyes->drawFrame(0);
    EXPECT_TRUE(drawnAt(screen, media.eyes, 20, 40));
    EXPECT_FALSE(drawnAt(screen, media.eyes, 80, 70));
}

struct MatchCase {
    int msAfterNinthPair;
    bool match, litMatch, fled;
};

class EyesMatch : public EyesIntroTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(EyesMatch, MatchLightsAndEyesFleeAtTheirThresholds) {
    const MatchCase c = GetParam();
    ninthPairAdded();
    eyes->drawFrame(c.msAfterNinthPair);
    EXPECT_EQ(eyes->fled, c.fled);
    // The lit match lies over the top half of the unlit one, which stays drawn.
    EXPECT_EQ(drawnAt(screen, media.match, 305, 380), c.match && !c.litMatch);
    EXPECT_EQ(drawnAt(screen, media.litMatch, 305, 380), c.litMatch);
    if (c.litMatch) {
        // The unlit picture is 6 rows high and the lit one 3, so screen row 383 is row 3 of the
        // unlit match, the first one left uncovered.
        EXPECT_EQ(rgbAt(screen, 305, 383), rgbAt(media.match, 0, 3));
        EXPECT_EQ(rgbAt(screen, 308, 385), rgbAt(media.match, 3, 5));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, EyesMatch,
    ::testing::Values(MatchCase{1200, false, false, false}, MatchCase{1201, true, false, false},
                      MatchCase{2200, true, false, false}, MatchCase{2201, true, true, false},
                      MatchCase{2400, true, true, false}, MatchCase{2401, true, true, true}));

// The match thresholds count from the ninth pair's arrival, so time gathered before it must not
// light the match.
TEST_F(EyesIntroTest, NinthPairShowsNoMatchInItsOwnFrame) {
    eyes->pairCount = 8;
    eyes->interval = static_cast<double>(1.2f);
    eyes->timer = 5.0;  // far beyond every match threshold
    eyes->drawFrame(0);
    EXPECT_EQ(eyes->pairCount, 9);
    EXPECT_FALSE(drawnAt(screen, media.match, 305, 380));
}

TEST_F(EyesIntroTest, FleeingPairsMoveAwayFromTheCentreAndBob) {
    for (int i = 0; i < 9; ++i) eyes->pairs[i] = {250 + 10 * i, 60 + 40 * i};
    // Columns 319 and 320 straddle the middle of the 640-pixel screen: 319 must go left, and 320
    // itself counts as right.
    eyes->pairs[4] = {319, 200};
    eyes->pairs[5] = {320, 300};
    ninthPairAdded();
    // Must follow ninthPairAdded(), which sets the timer to 0. 2.5 s is past the 2.4 s flight
    // threshold.
    eyes->timer = 2.5;
    eyes->drawFrame(0);  // the first frame of the flight

    EXPECT_EQ(eyes->pairs[4].x, 309);
    EXPECT_EQ(eyes->pairs[5].x, 330);
    // Step 2 still drew the old places; the flight draws the new ones, 39 up.
    EXPECT_TRUE(drawnAt(screen, media.eyes, 319, 200));
    EXPECT_TRUE(drawnAt(screen, media.eyes, 309, 200 - 39));
    EXPECT_TRUE(drawnAt(screen, media.eyes, 330, 300 - 39));
    // The bob shifts only the drawn picture. Were it stored in y, the heights would add up from
    // frame to frame.
    EXPECT_EQ(eyes->pairs[4].y, 200);

    // A frame of no time still moves them 10 pixels, and the old places are
    // no longer drawn.
    clear();
    eyes->drawFrame(0);
    EXPECT_EQ(eyes->pairs[4].x, 299);
    EXPECT_EQ(eyes->pairs[5].x, 340);
    EXPECT_TRUE(drawnAt(screen, media.eyes, 299, 200 - 39));
    EXPECT_FALSE(drawnAt(screen, media.eyes, 309, 200 - 39));
    EXPECT_FALSE(drawnAt(screen, media.eyes, 309, 200));
}

struct BobCase {
    Uint32 ticks;
    int height;
};

class EyesBob : public ::testing::TestWithParam<BobCase> {};

// The height is the absolute value of trunc(10 + sine part). At 367 the sum is -5.12, which
// truncates to -5 and gives 5; rounding down would give 6.
TEST_P(EyesBob, TruncatesTheWholeSumBeforeTheAbsoluteValue) {
    EXPECT_EQ(EyesIntro::bobHeight(GetParam().ticks), GetParam().height) << GetParam().ticks;
}

// 345: sine part -9.11, so trunc(0.89) = 0 (truncating first would give 1);
// 367: -15.12 gives 5; 157: 29.99999 gives 39; 22947: -3.99999 with the
// single-precision 0.01 gives 6 (a double 0.01 would land on -4.00001 and 5).
INSTANTIATE_TEST_SUITE_P(Table, EyesBob,
                         ::testing::Values(BobCase{0, 10}, BobCase{345, 0}, BobCase{367, 5},
                                           BobCase{157, 39}, BobCase{22947, 6}));

// A clock that moves on by one millisecond after every reading.
class CountingClock : public Clock {
public:
    // Returns the old value and then advances, so now minus its start is the number of readings.
    Uint32 ticks() override { return now++; }
    Uint32 now = 345;
};

TEST(EyesIntroClock, EachFleeingPairReadsTheClockForItself) {
    SDL_Surface* screen = makeScreen();
    CountingClock clock;
    MediaCatalogue media;  // no pictures: only the readings matter here
    EyesIntro eyes(Stage{screen, clock, media, testsupport::random()});
    eyes.pairCount = 9;
    // With nine pairs and 3 s gone, the flight starts within the single frame drawn below.
    eyes.timer = 3.0;
    eyes.drawFrame(0);
    // One reading per pair moves the clock from 345 to 354; one reading shared by all pairs would
    // leave it at 346.
    EXPECT_EQ(clock.now, 345u + 9u);
    SDL_FreeSurface(screen);
}

}  // namespace
