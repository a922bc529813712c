// A prepared picture must draw exactly what SDL's own blit draws: every
// placement, clipping and kind of picture is held against an unprepared twin
// blitted by SDL onto an identical screen.
#include "draw/PreparedBlit.h"
#include "draw/Screen.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using testsupport::makeScreen;
using testsupport::makeSurface;

namespace {

// Every byte of the screen differs, the fourth included, so a blend or a
// copy that drops or invents the fourth byte shows.
void scramble(SDL_Surface* screen, Uint32 seed) {
    Uint32 v = seed;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            v = v * 1664525u + 1013904223u;
            std::memcpy(static_cast<Uint8*>(screen->pixels) + y * screen->pitch + 4 * x, &v, 4);
        }
}

bool sameScreens(SDL_Surface* a, SDL_Surface* b) {
    return std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * a->h) == 0;
}

struct Kind {
    const char* name;
    int bytes;                      // 3 or 4
    Uint32 r, g, b, a;              // masks
    bool colourKey;                 // white keyed out
};

// A 37 x 23 picture: alpha runs of 0, 255 and in between, scattered single
// values, and (for keyed pictures) white runs and lone white pixels.
SDL_Surface* makePicture(const Kind& k) {
    SDL_Surface* s = makeSurface(37, 23, k.bytes * 8, k.r, k.g, k.b, k.a);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 alpha = 255;
            if (x < 6) alpha = 0;
            else if (x < 12) alpha = Uint8(y * 11);
            else if ((x * 7 + y * 3) % 5 == 0) alpha = Uint8(1 + (x * y) % 254);
            Uint8 r = Uint8(x * 7 + y), g = Uint8(200 - y * 5), b = Uint8(x * y);
            if (k.colourKey && ((x > 20 && x < 26) || (x * y) % 7 == 3)) r = g = b = 255;
            const Uint32 value = SDL_MapRGBA(s->format, r, g, b, alpha);
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + k.bytes * x, &value, k.bytes);
        }
    if (k.a) SDL_SetAlpha(s, SDL_SRCALPHA, 255);
    if (k.colourKey) SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 255, 255, 255));
    return s;
}

struct Placement {
    int x, y;
    SDL_Rect source;  // w == 0: the whole picture through blitAt
};

// Both screens scrambled alike from `seed`, then `prepared` drawn onto
// `ours` and its unprepared twin `plain` onto `sdls` at `p`.
void drawBoth(SDL_Surface* ours, SDL_Surface* prepared, SDL_Surface* sdls, SDL_Surface* plain, const Placement& p,
              Uint32 seed) {
    scramble(ours, seed);
    scramble(sdls, seed);
    if (p.source.w == 0) {
        blitAt(ours, prepared, p.x, p.y);
        blitAt(sdls, plain, p.x, p.y);
    } else {
        blitRegion(ours, prepared, p.x, p.y, p.source.w, p.source.h, p.source.x, p.source.y);
        blitRegion(sdls, plain, p.x, p.y, p.source.w, p.source.h, p.source.x, p.source.y);
    }
}

// "at (x, y) source x,y wxh", for a failure's message.
std::string placed(const Placement& p) {
    return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") source " + std::to_string(p.source.x) +
           "," + std::to_string(p.source.y) + " " + std::to_string(p.source.w) + "x" + std::to_string(p.source.h);
}

const Kind kinds[] = {
    {"rgbaAsLoaded", 4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false},
    {"argbLikeTheScreen", 4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false},
    {"rgb24AsLoaded", 3, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, false},
    {"bgr24", 3, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false},
    {"rgb24KeyedAsTheGlyphSheet", 3, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, true},
    {"bgr24Keyed", 3, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, true},
};

const Placement placements[] = {
    {5, 7, {0, 0, 0, 0}},       {-10, -3, {0, 0, 0, 0}},    {620, 470, {0, 0, 0, 0}},
    {640, 10, {0, 0, 0, 0}},    {-37, 0, {0, 0, 0, 0}},     {100, 50, {3, 2, 10, 9}},
    {100, 50, {-4, -2, 20, 20}}, {630, -5, {30, 15, 50, 50}}, {0, 0, {36, 22, 1, 1}},
    // Exactly the first band of 32 columns (a keyed picture copies it under
    // a mask), whole, cut by the screen's bottom, and cut on the left.
    {200, 100, {0, 0, 32, 23}}, {300, 470, {0, 3, 32, 20}}, {-3, 200, {0, 0, 32, 23}},
};

class PreparedBlitMatchesSdl : public ::testing::TestWithParam<Kind> {};

TEST_P(PreparedBlitMatchesSdl, AtEveryPlacement) {
    SDL_Surface* prepared = makePicture(GetParam());
    SDL_Surface* plain = makePicture(GetParam());
    preparePicture(prepared);
    SDL_Surface* ours = makeScreen();
    SDL_Surface* sdls = makeScreen();
    for (const Placement& p : placements) {
        drawBoth(ours, prepared, sdls, plain, p, 77);
        EXPECT_TRUE(sameScreens(ours, sdls)) << placed(p);
    }
    // Within a clip rectangle the same holds.
    SDL_Rect clip{8, 9, 20, 11};
    SDL_SetClipRect(ours, &clip);
    SDL_SetClipRect(sdls, &clip);
    drawBoth(ours, prepared, sdls, plain, Placement{0, 0, {}}, 5);
    EXPECT_TRUE(sameScreens(ours, sdls)) << "clipped";
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

// Rows filled and regions drawn in one pass leave the screen as the fills
// and the blits one after another do: overlapping regions (the later on top,
// blends over blends), regions partly outside the picture or the screen,
// and all of it within a clip rectangle.
TEST_P(PreparedBlitMatchesSdl, ComposedRowsMatchFillsThenBlits) {
    SDL_Surface* prepared = makePicture(GetParam());
    SDL_Surface* plain = makePicture(GetParam());
    preparePicture(prepared, 8);
    const PreparedRegion regions[] = {
        {5, 7, 37, 23, 0, 0},     {20, 15, 20, 20, 10, 3}, {-10, -3, 37, 23, 0, 0}, {620, 470, 30, 30, 0, 0},
        {18, 9, 12, 12, -4, -2},  {100, 50, 10, 9, 3, 2},  {25, 20, 37, 23, 0, 0},  {0, 0, 1, 1, 36, 22},
        {30, 400, 37, 23, 0, 0},  {7, 11, 5, 40, 30, 0},
        // Whole bands of 8 columns, as the font draws its cells: overlapping
        // each other and the regions above, cut by the clip rectangle's
        // edges, and the picture's last band, which is narrower.
        {12, 14, 8, 23, 8, 0},    {16, 20, 8, 23, 16, 0},  {44, 30, 8, 15, 0, 4},   {4, 5, 8, 23, 32, 0},
    };
    std::vector<Uint32> rowValues(480);
    for (int y = 0; y < 480; ++y) rowValues[size_t(y)] = Uint32(y) * 2654435761u;  // the fourth byte too
    SDL_Surface* ours = makeScreen();
    SDL_Surface* sdls = makeScreen();
    SDL_Rect clip{8, 9, 40, 30};
    for (const SDL_Rect* c : {static_cast<const SDL_Rect*>(nullptr), static_cast<const SDL_Rect*>(&clip)}) {
        SDL_SetClipRect(ours, c);
        SDL_SetClipRect(sdls, c);
        scramble(ours, 21);
        scramble(sdls, 21);
        ASSERT_TRUE(preparedComposeRows(ours, rowValues.data(), prepared, regions, std::size(regions)));
        const SDL_Rect& r = sdls->clip_rect;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                std::memcpy(static_cast<Uint8*>(sdls->pixels) + y * sdls->pitch + 4 * x, &rowValues[size_t(y)], 4);
        for (const PreparedRegion& g : regions) blitRegion(sdls, plain, g.x, g.y, g.w, g.h, g.sx, g.sy);
        EXPECT_TRUE(sameScreens(ours, sdls)) << (c ? "clipped" : "whole screen");
    }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreparedBlitMatchesSdl, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures with their channels in another order (RGBA PNGs as loaded) are
// drawn in stretches that take in short transparent gaps and short opaque
// runs and are widened to columns that are multiples of 4, with the widest
// vectors the processor has or the baseline ones. Each row below is one
// pattern of (alpha, length) pieces, drawn again shifted right by 1 to 3
// columns so that every piece meets every alignment: gaps and opaque runs
// on either side of the lengths where they stop being taken in, lone
// pixels, alphas 1 and 254 beside 0 and 255, a row that starts and one that
// ends with a translucent pixel at the picture's odd-width edge. Colours
// differ by channel, column and row, so a swap or a shift shows.
struct Piece {
    int alpha;   // 0 - 255; -1: a ramp 1 - 254
    int length;  // pixels
};
const std::vector<std::vector<Piece>> mixedRows = {
    {{-1, 9}, {0, 7}, {-1, 3}, {0, 8}, {-1, 1}, {0, 9}, {-1, 5}},
    {{0, 2}, {255, 15}, {128, 1}, {255, 16}, {1, 2}, {255, 17}, {254, 1}},
    {{0, 5}, {128, 1}, {0, 3}, {255, 1}, {0, 11}, {1, 1}, {254, 1}, {0, 1}, {255, 2}},
    {{255, 20}, {-1, 6}, {0, 8}, {255, 4}, {0, 7}, {-1, 11}},
    {{-1, 1}, {255, 40}, {0, 4}, {-1, 2}},
    {{0, 30}, {-1, 27}},
};
constexpr int mixedWidth = 57;  // odd; a row's pattern and its shifts fit

SDL_Surface* makeMixedPicture() {
    const Kind& k = kinds[0];  // as IMG_Load gives RGBA PNGs
    SDL_Surface* s = makeSurface(mixedWidth, int(mixedRows.size()) * 4, 32, k.r, k.g, k.b, k.a);
    for (int y = 0; y < s->h; ++y) {
        std::vector<int> alphas(size_t(y % 4), 0);  // the shift
        for (const Piece& piece : mixedRows[size_t(y / 4)])
            for (int i = 0; i < piece.length; ++i) alphas.push_back(piece.alpha >= 0 ? piece.alpha : 1 + (i * 37 + y) % 254);
        alphas.resize(mixedWidth, 0);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 value = SDL_MapRGBA(s->format, Uint8(250 - x), Uint8(x * 4 + y), Uint8(y * 9 + 3),
                                             Uint8(alphas[size_t(x)]));
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &value, 4);
        }
    }
    SDL_SetAlpha(s, SDL_SRCALPHA, 255);
    return s;
}

TEST(PreparedBlit, MixedStretchesMatchSdlWithEitherVectors) {
    SDL_Surface* prepared = makeMixedPicture();
    SDL_Surface* plain = makeMixedPicture();
    ASSERT_TRUE(preparePicture(prepared));
    SDL_Surface* ours = makeScreen();
    SDL_Surface* sdls = makeScreen();
    const Uint16 h = Uint16(prepared->h);
    // Whole, and cut by every edge of the screen and of the picture, at
    // screen columns of every alignment.
    const Placement cases[] = {
        {0, 0, {0, 0, 0, 0}},         {7, 9, {0, 0, 0, 0}},          {-5, 20, {0, 0, 0, 0}},
        {-18, -3, {0, 0, 0, 0}},      {640 - 21, 100, {0, 0, 0, 0}}, {640 - 30, 480 - 5, {0, 0, 0, 0}},
        {300, 480 - int(h) + 2, {0, 0, 0, 0}}, {101, 50, {3, 1, 10, 20}}, {102, 50, {13, 0, 30, h}},
        {103, 50, {21, 5, 36, 9}},    {-2, 7, {9, 2, 17, h}},        {635, 3, {1, 0, 56, h}},
    };
    for (bool widest : {true, false}) {
        preparedBlitWidestVectors(widest);
        for (const Placement& p : cases) {
            drawBoth(ours, prepared, sdls, plain, p, 31);
            EXPECT_TRUE(sameScreens(ours, sdls)) << (widest ? "widest" : "baseline") << " vectors " << placed(p);
        }
        SDL_Rect clip{9, 11, 23, 13};  // inside the picture drawn at (3, 4)
        SDL_SetClipRect(ours, &clip);
        SDL_SetClipRect(sdls, &clip);
        drawBoth(ours, prepared, sdls, plain, Placement{3, 4, {}}, 8);
        EXPECT_TRUE(sameScreens(ours, sdls)) << (widest ? "widest" : "baseline") << " vectors, clipped";
        SDL_SetClipRect(ours, nullptr);
        SDL_SetClipRect(sdls, nullptr);
    }
    preparedBlitWidestVectors(true);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

// A picture changed after preparing (here its colour key) is SDL's again.
TEST(PreparedBlit, ChangedPictureFallsBackToSdl) {
    SDL_Surface* prepared = makePicture(kinds[4]);
    SDL_Surface* plain = makePicture(kinds[4]);
    preparePicture(prepared);
    const Uint32 black = SDL_MapRGB(prepared->format, 0, 0, 0);
    SDL_SetColorKey(prepared, SDL_SRCCOLORKEY, black);
    SDL_SetColorKey(plain, SDL_SRCCOLORKEY, black);
    SDL_Surface* ours = makeScreen();
    SDL_Surface* sdls = makeScreen();
    drawBoth(ours, prepared, sdls, plain, Placement{3, 4, {}}, 9);
    EXPECT_TRUE(sameScreens(ours, sdls));
}

// Regions of a picture that is not prepared are left to the caller, with
// the screen untouched; without an image the rows are only filled.
TEST(PreparedComposeRows, UnpreparedPictureDrawsNothingAndNoPictureOnlyFills) {
    SDL_Surface* plain = makePicture(kinds[4]);
    const PreparedRegion region{3, 4, 10, 10, 0, 0};
    std::vector<Uint32> rowValues(480, 0x12345678u);
    SDL_Surface* screen = makeScreen();
    SDL_Surface* before = makeScreen();
    scramble(screen, 3);
    scramble(before, 3);
    EXPECT_FALSE(preparedComposeRows(screen, rowValues.data(), plain, &region, 1));
    EXPECT_TRUE(sameScreens(screen, before));
    EXPECT_TRUE(preparedComposeRows(screen, rowValues.data(), nullptr, nullptr, 0));
    for (int y : {0, 200, 479})
        for (int x : {0, 333, 639}) EXPECT_EQ(static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x], 0x12345678u);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(before);
}

// The preparation holds a reference: freeing the picture leaves it alive, so
// no other surface can take its address.
TEST(PreparedBlit, PreparedPictureOutlivesAFree) {
    SDL_Surface* picture = makePicture(kinds[0]);
    preparePicture(picture);
    EXPECT_EQ(picture->refcount, 2);
    SDL_FreeSurface(picture);
    EXPECT_EQ(picture->refcount, 1);
    EXPECT_EQ(picture->w, 37);
}

// A picture larger than the screen, whatever its file claims, gets no second
// copy: SDL draws it from its own pixels.
TEST(PreparedBlit, PictureLargerThanTheScreenIsLeftToSdl) {
    const Kind& k = kinds[0];
    SDL_Surface* large = makeSurface(641, 480, 32, k.r, k.g, k.b, k.a);
    SDL_SetAlpha(large, SDL_SRCALPHA, 255);
    EXPECT_TRUE(preparePicture(large));
    EXPECT_EQ(large->refcount, 1) << "nothing kept";
    SDL_Surface* screen = makeScreen();
    EXPECT_FALSE(preparedBlit(large, nullptr, screen, 0, 0));
    SDL_Surface* screenSized = makeSurface(640, 480, 32, k.r, k.g, k.b, k.a);
    SDL_SetAlpha(screenSized, SDL_SRCALPHA, 255);
    EXPECT_TRUE(preparePicture(screenSized));
    EXPECT_TRUE(preparedBlit(screenSized, nullptr, screen, 0, 0));
}

// The generated media, as IMG_Load gives them, prepared and not.
TEST(PreparedBlit, GeneratedPicturesMatchSdl) {
    const char* files[] = {"frame.png",  "witch_big.png", "scr1.png",     "scr2.png",        "scr3.png",
                           "scr4.png",   "scr5.png",      "castle.png",   "witch_small.png", "1373936.png",
                           "chicken_corpse.png", "eyes.png"};
    int found = 0;
    SDL_Surface* ours = makeScreen();
    SDL_Surface* sdls = makeScreen();
    for (const char* file : files) {
        const std::string path = std::string(buildpaths::mediaDir) + "/" + file;
        SDL_Surface* prepared = IMG_Load(path.c_str());
        SDL_Surface* plain = IMG_Load(path.c_str());
        if (!prepared || !plain) continue;
        ++found;
        preparePicture(prepared);
        const int at[][2] = {{0, 0}, {-13, 7}, {300, 200}};
        for (bool widest : {true, false}) {
            preparedBlitWidestVectors(widest);
            for (const auto& p : at) {
                scramble(ours, 11);
                scramble(sdls, 11);
                blitAt(ours, prepared, p[0], p[1]);
                blitAt(sdls, plain, p[0], p[1]);
                EXPECT_TRUE(sameScreens(ours, sdls))
                    << file << " at " << p[0] << "," << p[1] << (widest ? ", widest vectors" : ", baseline vectors");
            }
        }
        preparedBlitWidestVectors(true);
    }
    if (found == 0) GTEST_SKIP() << "needs the generated media (none in " << buildpaths::mediaDir << ")";
}

}  // namespace
