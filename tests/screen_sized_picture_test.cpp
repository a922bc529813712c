// Pictures larger than the screen keep the part the screen can show from its
// top-left corner, in their own format; others are left as they are.
#include "draw/Screen.h"
#include "draw/ScreenSizedPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::rgbAt;

namespace {

// Red left of column 320, blue right of it, a green row at y 100, and
// something in every pixel beyond the screen's 640 x 480: a cut from the
// wrong corner, a flip or a channel swap all show.
SDL_Surface* makeLarge(int w, int h, int bytes, Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask) {
    SDL_Surface* s = makeSurface(w, h, bytes * 8, rmask, gmask, bmask, amask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 colour = x < 320 ? SDL_MapRGBA(s->format, 220, 10, 20, 255) : SDL_MapRGBA(s->format, 5, 30, 200, 128);
            if (y == 100) colour = SDL_MapRGBA(s->format, 0, 255, 0, 255);
            if (x >= 640 || y >= 480) colour = SDL_MapRGBA(s->format, 255, 255, 255, 255);
            putPixel(s, x, y, colour);
        }
    return s;
}

TEST(ScreenSizedPicture, LargerPictureKeepsItsTopLeftScreenInItsOwnFormat) {
    const struct {
        const char* name;
        int w, h, bytes;
        Uint32 r, g, b, a;
    } cases[] = {
        {"RGBA as loaded, too wide and too tall", 700, 500, 4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {"RGB as loaded, too tall only", 400, 900, 3, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* original = makeLarge(c.w, c.h, c.bytes, c.r, c.g, c.b, c.a);
        if (c.a) SDL_SetAlpha(original, SDL_SRCALPHA, 255);
        SDL_Surface* twin = makeLarge(c.w, c.h, c.bytes, c.r, c.g, c.b, c.a);
        if (c.a) SDL_SetAlpha(twin, SDL_SRCALPHA, 255);
        const Uint32 flags = original->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY);

        SDL_Surface* cut = cutToScreenSize(original);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->w, std::min(c.w, 640));
        EXPECT_EQ(cut->h, std::min(c.h, 480));
        EXPECT_EQ(cut->format->BytesPerPixel, c.bytes);
        EXPECT_EQ(cut->format->Rmask, c.r);
        EXPECT_EQ(cut->format->Amask, c.a);
        EXPECT_EQ(cut->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY), flags);

        // Drawn at the corner over the same screen, the cut and the whole
        // picture give the same pixels.
        SDL_Surface* fromCut = makeScreen();
        SDL_Surface* fromWhole = makeScreen();
        blitAt(fromCut, cut, 0, 0);
        blitAt(fromWhole, twin, 0, 0);
        EXPECT_EQ(rgbAt(fromCut, 10, 10), 0xDC0A14u);
        EXPECT_EQ(rgbAt(fromCut, 5, 100), 0x00FF00u);
        EXPECT_EQ(std::memcmp(fromCut->pixels, fromWhole->pixels, size_t(fromCut->pitch) * 480), 0);
        SDL_FreeSurface(cut);
        SDL_FreeSurface(twin);
        SDL_FreeSurface(fromCut);
        SDL_FreeSurface(fromWhole);
    }
}

TEST(ScreenSizedPicture, PictureThatFitsIsLeftAsItIs) {
    SDL_Surface* fits = makeSurface(640, 480, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    EXPECT_EQ(cutToScreenSize(fits), fits);
    EXPECT_EQ(cutToScreenSize(nullptr), nullptr);
    SDL_FreeSurface(fits);
}

}  // namespace
