// The bats: where the tick readings put them, which reading feeds which
// coordinate, and what lies over what in the swarm.
#include "draw/Gfx.h"
#include "effects/Bats.h"
#include "support/EffectFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using fixtures::locateTagged;
using fixtures::ScriptedClock;
using fixtures::Spot;
using testsupport::rgbAt;

namespace {

constexpr Uint8 batTag = 23;
constexpr Uint32 curveColour = 248 << 16 | 225 << 8 | 170;
constexpr Uint32 backdropColour = 0x102030;

struct HoverCase {
    Uint32 firstReading, secondReading;  // milliseconds
    Spot expected;                       // the bat's top-left corner
};

class HoveringBatPath : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoveringBatPath, XFromTheFirstReadingYFromTheSecond) {
    const HoverCase c = GetParam();
    SDL_Surface* screen = testsupport::makeScreen();
    ScriptedClock clock({c.firstReading, c.secondReading});
    MediaCatalogue media;
    media.bat = fixtures::taggedPicture(60, 50, batTag);
    const auto before = testsupport::random().count();
    HoveringBat(Stage{screen, clock, media, testsupport::random()});
    EXPECT_EQ(testsupport::random().count(), before);
    EXPECT_EQ(clock.next, 2u);
    const auto seen = locateTagged(screen, batTag);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, c.expected);
    SDL_FreeSurface(media.bat);
    SDL_FreeSurface(screen);
}

// 314 ms is a quarter period of x, 157 ms one of y; 942 / 471 ms three
// quarters, where truncation toward zero gives -45 (not -46) and -43.
INSTANTIATE_TEST_SUITE_P(Readings, HoveringBatPath,
                         ::testing::Values(HoverCase{0, 0, {5, 14}}, HoverCase{314, 314, {50, 14}},
                                           HoverCase{314, 157, {50, 57}},
                                           HoverCase{157, 314, {37, 14}},
                                           HoverCase{942, 471, {-40, -29}}));

struct SwarmFixture : ::testing::Test {
    SDL_Surface* screen = testsupport::makeScreen();
    MediaCatalogue media;
    void SetUp() override {
        media.batBackdrop = fixtures::solidPicture(640, 480, backdropColour);
        media.fladder = fixtures::taggedPicture(3, 2, batTag);
    }
    void TearDown() override {
        SDL_FreeSurface(media.batBackdrop);
        SDL_FreeSurface(media.fladder);
        SDL_FreeSurface(screen);
    }
};

TEST_F(SwarmFixture, AtTimeZeroTheRingLiesBetweenItsFourPoints) {
    // A = B = (250, 240), C = (250, 230), D = (270, 240).
    FixedClock clock(0);
    BatSwarm(Stage{screen, clock, media, testsupport::random()});
    EXPECT_TRUE(fixtures::taggedIntact(screen, batTag, 3, 2, 270, 240)) << "D's bat lies over all";
    int curvePixels = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const Uint32 c = rgbAt(screen, x, y);
            if (c == curveColour) {
                ++curvePixels;
                // Every curve stays inside the hull of its points (give or
                // take the library's rounding of a pixel).
                ASSERT_TRUE(x >= 249 && x <= 271 && y >= 229 && y <= 241)
                    << "curve at (" << x << ", " << y << ")";
            } else if ((c & 0xFF) != batTag) {
                ASSERT_EQ(c, backdropColour) << "at (" << x << ", " << y << ")";
            }
        }
    EXPECT_GT(curvePixels, 20);
}

struct SwarmReadingCase {
    std::vector<Uint32> readings;  // the clock's readings in order, the last repeated
    Spot d;                        // where the bat on D lands
};

class SwarmReadings : public SwarmFixture,
                      public ::testing::WithParamInterface<SwarmReadingCase> {};

TEST_P(SwarmReadings, DTakesItsRowFromTheFirstReadingAndItsColumnFromTheLast) {
    const SwarmReadingCase c = GetParam();
    ScriptedClock clock(c.readings);
    BatSwarm(Stage{screen, clock, media, testsupport::random()});
    EXPECT_EQ(clock.next, 8u) << "one reading per coordinate";
    EXPECT_TRUE(fixtures::taggedIntact(screen, batTag, 3, 2, c.d.x, c.d.y));
}

INSTANTIATE_TEST_SUITE_P(
    Order, SwarmReadings,
    ::testing::Values(SwarmReadingCase{{471, 0}, {270, 399}},  // only the 1st reading moves
                      SwarmReadingCase{{0, 0, 0, 0, 0, 0, 0, 397}, {275, 240}}));  // only the 8th

TEST_F(SwarmFixture, SameReadingsDrawTheSamePicture) {
    FixedClock clock(123456);
    BatSwarm(Stage{screen, clock, media, testsupport::random()});
    SDL_Surface* first = testsupport::makeScreen();
    SDL_BlitSurface(screen, nullptr, first, nullptr);
    SDL_FillRect(screen, nullptr, 0);
    BatSwarm(Stage{screen, clock, media, testsupport::random()});
    for (int y = 0; y < 480; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<Uint8*>(screen->pixels) + y * screen->pitch,
                                 static_cast<Uint8*>(first->pixels) + y * first->pitch, 640 * 4))
            << "row " << y;
    SDL_FreeSurface(first);
}

}  // namespace
