// The flashing overlays: which picture each cascade of draws picks, and how
// many numbers it takes. Seeds are picked so the generator gives each case.
#include "draw/Gfx.h"
#include "effects/Flicker.h"
#include "support/EffectFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testsupport::rgbAt;

namespace {

constexpr Uint32 background = 0x404040;
// Nested squares of growing size: the largest one drawn is the one visible at
// its own corner, so we can tell which single picture (if any) was laid down.
constexpr Uint32 colours[3] = {0xC00000, 0x00C000, 0x0000C0};
constexpr int sizes[3] = {4, 6, 8};

struct CascadeCase {
    const char* name;
    int firstNonZero;    // index of the first draw that is not 0, or -1 for none
    int expectedDraws;   // numbers the routine takes
};

// Draws the routine's numbers in advance to find a seed whose cascade ends
// as wanted, then runs the routine from that seed.
template <typename Routine>
void runCascade(const CascadeCase& c, int maxDraws, int top, Routine routine, int pictureCount) {
    const unsigned seed = fixtures::seedWhere([&] {
        for (int i = 0; i < maxDraws; ++i) {
            const bool zero = testsupport::random().between(0, top) == 0;
            if (i == c.firstNonZero) return !zero;
            if (!zero) return false;
        }
        return c.firstNonZero < 0;
    });

    SDL_Surface* screen = testsupport::makeScreen();
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x40, 0x40, 0x40));
    MediaCatalogue media;
    SDL_Surface* pictures[3];
    for (int i = 0; i < 3; ++i) pictures[i] = fixtures::solidPicture(sizes[i], sizes[i], colours[i]);
    // The screen flicker: scr1, scr2, scr3; the end flicker: scr5, then scr4.
    media.scr1 = pictures[0];
    media.scr2 = pictures[1];
    media.scr3 = pictures[2];
    media.scr5 = pictures[0];
    media.scr4 = pictures[1];
    FixedClock clock;

    testsupport::random().seed(seed);
    const auto before = testsupport::random().count();
    routine(Stage{screen, clock, media, testsupport::random()});
    EXPECT_EQ(testsupport::random().count() - before, Uint64(c.expectedDraws)) << c.name;
    for (int i = 0; i < pictureCount; ++i) {
        const int corner = sizes[i] - 1;
        const Uint32 expected = i == c.firstNonZero ? colours[i]
                                : i < c.firstNonZero ? colours[c.firstNonZero]
                                                     : background;
        EXPECT_EQ(rgbAt(screen, corner, corner), expected) << c.name << ", picture " << i;
    }
    EXPECT_EQ(rgbAt(screen, 8, 8), background) << c.name;
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    SDL_FreeSurface(screen);
}

class ScreenFlickerCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(ScreenFlickerCascade, FirstNonZeroDrawPicksThePicture) {
    runCascade(GetParam(), 3, 10, [](const Stage& s) { drawOverlay(s, chooseScreenFlicker(s.random)); }, 3);
}

INSTANTIATE_TEST_SUITE_P(Draws, ScreenFlickerCascade,
                         ::testing::Values(CascadeCase{"scr1", 0, 1}, CascadeCase{"scr2", 1, 2},
                                           CascadeCase{"scr3", 2, 3},
                                           CascadeCase{"three zeros", -1, 3}),
                         [](const auto& info) { return std::to_string(info.index); });

class EndFlickerCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(EndFlickerCascade, FirstNonZeroCoinPicksThePicture) {
    runCascade(GetParam(), 2, 1, [](const Stage& s) { drawOverlay(s, chooseEndFlicker(s.random)); }, 2);
}

INSTANTIATE_TEST_SUITE_P(Draws, EndFlickerCascade,
                         ::testing::Values(CascadeCase{"scr5", 0, 1}, CascadeCase{"scr4", 1, 2},
                                           CascadeCase{"two zeros", -1, 2}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
