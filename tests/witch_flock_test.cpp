// The witch flock: its reproducible start, the wrap at the right edge and the
// order in which the witches and the big witch are laid down.
#include "draw/Gfx.h"
#include "effects/WitchFlock.h"
#include "support/EffectFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using fixtures::locateTagged;
using fixtures::Spot;
using testsupport::rgbAt;

namespace {

constexpr Uint8 witchTag = 41;

struct FlockFixture : ::testing::Test {
    SDL_Surface* screen = testsupport::makeScreen();
    FixedClock clock;
    MediaCatalogue media;
    Stage stage{screen, clock, media, testsupport::random()};

    void TearDown() override {
        SDL_FreeSurface(media.witchSmall);
        SDL_FreeSurface(media.witchBig);
        SDL_FreeSurface(screen);
    }
    void clearWhite() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255)); }
};

TEST_F(FlockFixture, StartsFromTheFirstThirtyDrawsAfterTheReseed) {
    testsupport::random().seed(244243);
    struct Start {
        int x, y, speed;
    } expected[WitchFlock::witchCount];
    for (Start& s : expected) {
        s.x = testsupport::random().between(0, 640);
        s.y = testsupport::random().between(0, 400);
        s.speed = testsupport::random().between(3, 7);
    }

    testsupport::random().seed(244243);
    const auto before = testsupport::random().count();
    WitchFlock flock(stage);
    EXPECT_EQ(testsupport::random().count() - before, 30u);
    for (int i = 0; i < WitchFlock::witchCount; ++i) {
        EXPECT_EQ(flock.witches[i].x, expected[i].x) << "witch " << i;
        EXPECT_EQ(flock.witches[i].y, expected[i].y) << "witch " << i;
        EXPECT_EQ(flock.witches[i].speed, float(expected[i].speed)) << "witch " << i;
    }
}

// One witch crossing the right edge; the others parked far off the left edge.
struct WrapCase {
    int x;
    float speed;
    int drawnAt[2];  // column the witch is drawn at in the first and second call
    int wrapsInCall; // 1 or 2: the call that sends it back to -250
};

class WitchWrap : public FlockFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WitchWrap, MovesBackOnlyOncePastColumn640) {
    const WrapCase c = GetParam();
    media.witchSmall = fixtures::taggedPicture(5, 3, witchTag);
    WitchFlock flock(stage);
    for (auto& w : flock.witches) w = {-5000, 50, 3};
    flock.witches[4] = {c.x, 77, c.speed};

    for (int call = 1; call <= 2; ++call) {
        clearWhite();
        const int x = flock.witches[4].x, y = flock.witches[4].y;
        ASSERT_EQ(x, c.drawnAt[call - 1]) << "call " << call;
        const auto before = testsupport::random().count();
        flock.drawFrame();
        const bool wraps = call == c.wrapsInCall;
        EXPECT_EQ(testsupport::random().count() - before, wraps ? 1u : 0u) << "call " << call;
        // Drawn where it stood before the move; at 640 and beyond nothing shows.
        const auto seen = locateTagged(screen, witchTag);
        if (x < 640) {
            ASSERT_TRUE(seen.has_value()) << "call " << call;
            EXPECT_EQ(*seen, (Spot{x, y}));
        } else {
            EXPECT_FALSE(seen.has_value()) << "call " << call;
        }
        if (wraps) {
            EXPECT_EQ(flock.witches[4].x, -250);
            EXPECT_GE(flock.witches[4].y, 0);
            EXPECT_LE(flock.witches[4].y, 400);
            return;
        }
        EXPECT_EQ(flock.witches[4].x, x + int(c.speed));
        EXPECT_EQ(flock.witches[4].y, 77) << "a witch keeps its row until it wraps";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RightEdge, WitchWrap,
    ::testing::Values(WrapCase{636, 4, {636, 640}, 2},   // reaches 640 exactly, wraps next call
                      WrapCase{640, 3, {640, 0}, 1},     // starts at 640: drawn unseen, wraps
                      WrapCase{634, 7, {634, 0}, 1},     // jumps straight past 640
                      WrapCase{630, 5, {630, 635}, 0}),  // stays on screen both calls
    [](const auto& info) { return "x" + std::to_string(info.param.x); });

TEST_F(FlockFixture, LaterWitchesLieOverEarlierOnesAndTheBigWitchOverAll) {
    media.witchSmall = fixtures::taggedPicture(6, 2, witchTag);
    media.witchBig = fixtures::solidPicture(3, 3, 0x1020F0);
    WitchFlock flock(stage);
    for (auto& w : flock.witches) w = {-5000, 50, 3};
    flock.witches[0] = {100, 200, 3};
    flock.witches[9] = {103, 200, 3};  // overlaps the right half of witch 0
    flock.witches[5] = {1, 1, 3};      // under the big witch's corner
    clearWhite();
    flock.drawFrame();

    EXPECT_EQ(rgbAt(screen, 102, 200), Uint32(2 << 16 | witchTag));  // witch 0's column 2
    EXPECT_EQ(rgbAt(screen, 103, 200), Uint32(0 << 16 | witchTag));  // witch 9 on top
    EXPECT_EQ(rgbAt(screen, 108, 201), Uint32(5 << 16 | 1 << 8 | witchTag));
    EXPECT_EQ(rgbAt(screen, 2, 2), 0x1020F0u);   // big witch over witch 5
    EXPECT_EQ(rgbAt(screen, 3, 2), Uint32(2 << 16 | 1 << 8 | witchTag));
    EXPECT_EQ(rgbAt(screen, 300, 300), 0xFFFFFFu);  // the flock leaves the white alone
}

}  // namespace
