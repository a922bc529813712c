// The drawing layer's own routines against SGE's: the colour packing and the
// curves' blend to the bit, the curves' shape to within a pixel.
#include "draw/Gfx.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <vector>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::pixelAt;

namespace {

struct Packed {
    Uint8 r, g, b, a;
};

class ColourPacking : public ::testing::TestWithParam<Packed> {};

TEST_P(ColourPacking, MatchesTheLibrary) {
    const Packed p = GetParam();
    EXPECT_EQ(gfx::mapAlpha(p.r, p.g, p.b, p.a), gfx::library::mapAlpha(p.r, p.g, p.b, p.a));
}

INSTANTIATE_TEST_SUITE_P(Values, ColourPacking,
                         ::testing::Values(Packed{80, 80, 80, 80}, Packed{200, 60, 0, 0}, Packed{1, 2, 3, 4},
                                           Packed{255, 0, 255, 0}, Packed{0, 255, 0, 255}));

static_assert(gfx::mapAlpha(200, 60, 0, 0) == 0xC83C0000u, "red in the top byte, green below it");

// A curve whose four points coincide is one pixel: it shows the blend alone,
// which must be SGE's, bits outside the colour masks included.
TEST(OwnCurves, BlendEqualsTheLibrarysToTheBit) {
    SDL_Surface* ours = makeScreen(8, 1);
    SDL_Surface* theirs = makeScreen(8, 1);
    const Uint32 backgrounds[] = {0x00112233, 0xAB0000FF, 0xFFFFFFFF, 0x01C86432};
    const int alphas[] = {0, 1, 127, 128, 254, 255};
    for (Uint32 background : backgrounds) {
        for (int alpha : alphas) {
            static_cast<Uint32*>(ours->pixels)[3] = background;
            static_cast<Uint32*>(theirs->pixels)[3] = background;
            gfx::bezierAlpha(ours, 3, 0, 3, 0, 3, 0, 3, 0, 17, 250, 10, 128, Uint8(alpha));
            gfx::library::vLineAlpha(theirs, 3, 0, 0, 250, 10, 128, Uint8(alpha));
            EXPECT_EQ(pixelAt(ours, 3, 0), pixelAt(theirs, 3, 0))
                << std::hex << "background " << background << " alpha " << std::dec << alpha;
        }
    }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

struct Curve {
    int x[4], y[4];
};

std::vector<std::pair<int, int>> drawnPixels(SDL_Surface* s) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixelAt(s, x, y) != 0) pixels.push_back({x, y});
    return pixels;
}

// The largest distance (in whole pixels, diagonal steps counting one) from a
// pixel of `from` to the nearest pixel of `to`; 99 when none lies within 3.
int farthest(SDL_Surface* from, SDL_Surface* to) {
    int worst = 0;
    for (auto [x, y] : drawnPixels(from)) {
        int best = 99;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < to->w && v < to->h && pixelAt(to, u, v) != 0)
                    best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
            }
        worst = std::max(worst, best);
    }
    return worst;
}

class OwnCurveShape : public ::testing::TestWithParam<Curve> {};

TEST_P(OwnCurveShape, LiesWithinAPixelOfTheLibrarysCurve) {
    const Curve c = GetParam();
    SDL_Surface* ours = makeScreen();
    SDL_Surface* theirs = makeScreen();
    gfx::bezier(ours, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], 17, 248, 225, 170);
    gfx::library::bezier(theirs, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], 17, 248, 225,
                         170);
    ASSERT_FALSE(drawnPixels(ours).empty());
    EXPECT_LE(farthest(ours, theirs), 1);
    EXPECT_LE(farthest(theirs, ours), 1);
    for (auto [x, y] : drawnPixels(ours)) ASSERT_EQ(pixelAt(ours, x, y), 0xF8E1AAu) << x << "," << y;
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

INSTANTIATE_TEST_SUITE_P(Curves, OwnCurveShape,
                         ::testing::Values(Curve{{100, 500, 50, 600}, {100, 50, 400, 450}},    // an S
                                           Curve{{250, 250, 240, 270}, {-20, 500, 230, 400}},  // leaves the top
                                           Curve{{100, 120, 115, 130}, {100, 110, 100, 105}},  // a short hook
                                           Curve{{10, 630, 10, 630}, {10, 470, 470, 10}},      // a loop
                                           Curve{{600, 700, 20, -90}, {30, 300, 450, 200}}));  // both sides off

// Whole on the screen, the chain runs unbroken from the first point to the last.
TEST(OwnCurves, ChainIsConnectedFromEndToEnd) {
    SDL_Surface* s = makeScreen();
    gfx::bezier(s, 30, 40, 610, 20, 20, 460, 590, 400, 17, 255, 255, 255);
    ASSERT_NE(pixelAt(s, 30, 40), 0u);
    ASSERT_NE(pixelAt(s, 590, 400), 0u);
    std::vector<char> seen(640 * 480, 0);
    std::queue<std::pair<int, int>> open;
    open.push({30, 40});
    seen[40 * 640 + 30] = 1;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= 640 || v >= 480 || seen[v * 640 + u] || pixelAt(s, u, v) == 0) continue;
                seen[v * 640 + u] = 1;
                open.push({u, v});
            }
    }
    EXPECT_TRUE(seen[400 * 640 + 590]);
    SDL_FreeSurface(s);
}

TEST(OwnCurves, KeepInsideTheClipRectangle) {
    SDL_Surface* s = makeScreen();
    SDL_Rect clip{100, 50, 200, 100};
    SDL_SetClipRect(s, &clip);
    gfx::bezierAlpha(s, 0, 0, 640, 0, 0, 480, 640, 480, 17, 255, 255, 255, 200);
    gfx::bezier(s, 0, 479, 639, 479, 0, 0, 639, 0, 17, 255, 255, 255);
    int inside = 0;
    for (auto [x, y] : drawnPixels(s)) {
        ASSERT_TRUE(x >= 100 && x < 300 && y >= 50 && y < 150) << x << "," << y;
        ++inside;
    }
    EXPECT_GT(inside, 0);
    SDL_FreeSurface(s);
}

// On any other kind of surface the library draws, so the result is its own.
TEST(OwnCurves, OtherSurfacesGoToTheLibrary) {
    SDL_Surface* ours = makeSurface(64, 48, 16, 0xF800, 0x07E0, 0x001F);
    SDL_Surface* theirs = makeSurface(64, 48, 16, 0xF800, 0x07E0, 0x001F);
    gfx::bezierAlpha(ours, 2, 3, 60, 1, 5, 40, 61, 45, 17, 200, 100, 50, 140);
    gfx::library::bezierAlpha(theirs, 2, 3, 60, 1, 5, 40, 61, 45, 17, 200, 100, 50, 140);
    for (int y = 0; y < 48; ++y)
        ASSERT_EQ(std::memcmp(static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                              static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch, 64 * 2),
                  0)
            << "row " << y;
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

}  // namespace

namespace {

struct VLine {
    int x, y1, y2, alpha;
};

class OwnVerticalLine : public ::testing::TestWithParam<VLine> {};

// Whole columns, clipped ends, reversed ends and columns off the screen, on
// a screen whose every byte differs: ours and SGE's leave the same bytes.
TEST_P(OwnVerticalLine, EqualsTheLibrarysToTheBit) {
    const VLine v = GetParam();
    SDL_Surface* ours = makeScreen();
    SDL_Surface* theirs = makeScreen();
    for (int i = 0; i < 640 * 480; ++i)
        static_cast<Uint32*>(ours->pixels)[i] = static_cast<Uint32*>(theirs->pixels)[i] = Uint32(i) * 2654435761u;
    gfx::vLineAlpha(ours, v.x, v.y1, v.y2, 44, 200, 130, Uint8(v.alpha));
    gfx::library::vLineAlpha(theirs, v.x, v.y1, v.y2, 44, 200, 130, Uint8(v.alpha));
    EXPECT_EQ(std::memcmp(ours->pixels, theirs->pixels, 640 * 480 * 4), 0);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

INSTANTIATE_TEST_SUITE_P(Lines, OwnVerticalLine,
                         ::testing::Values(VLine{0, 0, 480, 164}, VLine{639, -20, 479, 60}, VLine{333, 400, 17, 1},
                                           VLine{640, 0, 480, 100}, VLine{-1, 0, 480, 100},
                                           VLine{5, 479, 479, 255}, VLine{6, 100, 200, 0}));

}  // namespace

// Surfaces our routines do not cover (here 16-bit pixels) go to SGE itself.
TEST(OwnRoutines, OtherPixelFormatsFallBackToTheLibrary) {
    SDL_Surface* ours = makeSurface(6, 5, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* theirs = makeSurface(6, 5, 16, 0xF800, 0x07E0, 0x001F, 0);
    gfx::vLineAlpha(ours, 2, 0, 480, 200, 100, 50, 128);
    gfx::library::vLineAlpha(theirs, 2, 0, 480, 200, 100, 50, 128);
    EXPECT_EQ(0, std::memcmp(ours->pixels, theirs->pixels, size_t(ours->pitch) * ours->h));
    Uint16 drawn;
    std::memcpy(&drawn, static_cast<Uint8*>(ours->pixels) + 4 * ours->pitch + 2 * 2, 2);
    EXPECT_NE(drawn, 0) << "the column is drawn down to the last row";
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}
