#include "effects/StoryScroller.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "draw/ScreenSize.h"

#include <algorithm>

const char* const StoryScroller::storyLines[lineCount] = {
    "Once upon a time there where ",
    "a evil evil princess",
    "living in her room at",
    "the skull mountain.",
    "The princess of mischief was",
    "was murderously angry at the",
    "friends of her sworn enemy,",
    "ZOGFlux, Mip4, Gr1ml0ck and",
    "softcheesefanclub",
    "I will have my way with you",
    "later for helping my mortal",
    "enemy.",
    "",
    "The malevolent princess spread",
    "her arms to the bloodred moon",
    "and asked the forces of evil",
    "to help in the destruction of",
    "ZOGFlux.",
    "Numerous evil hordes reigned",
    "on the unprepared demogroup",
    "ready to hack and torture",
    "them in their evil ways.",
    "",
    "What the princess",
    "of no return had forgotten",
    "was that Tromble was among the",
    "defenders of the scene,",
    "and instead of slaying",
    "there was a party!",
};

namespace {
const int textX = 10;           // pixels, left edge of every line
const int bandTop = 340;        // first row of the dark band
const int bandBottom = 478;     // last row of the band; row 479 keeps the background
const int backgroundGrey = 80;  // 0-255
}  // namespace

StoryScroller::StoryScroller(const Stage& s)
    : stage(s), font(s.screen, s.media.loadGlyphSheet()) {}

int StoryScroller::lineY(int k) const { return static_cast<int>((50 + 20 * k) - scrollPosition); }

void StoryScroller::drawFrame(int frameDelta) {
    SDL_Surface* screen = stage.screen;
    scrollPosition += frameDelta * scrollSpeed;

    // The background is grey 80, but for the band, which darkens by one
    // level every two rows, 80 at row 340 down to 11 at rows 477-478. Band
    // rows get the raw value with all four bytes equal to the level,
    // whatever the screen's channel order.
    rowValues.resize(size_t(screen->h));
    const Uint32 grey = gfx::mapRGB(screen, backgroundGrey, backgroundGrey, backgroundGrey);
    for (int y = 0; y < screen->h; ++y) {
        const int v = backgroundGrey - (y - 339) / 2;
        rowValues[size_t(y)] = y >= bandTop && y <= bandBottom ? gfx::mapAlpha(v, v, v, v) : grey;
    }

    // Each cell is 100 pixels high and lines stand 20 apart, so a line's cells
    // reach over the next four; drawing top to bottom puts the lower line on top.
    glyphCells.clear();
    for (int k = 1; k <= lineCount; ++k) BitmapFont::placeText(storyLines[k - 1], textX, lineY(k), glyphCells);

    // Background and text row by row, each screen row written while it is in
    // the cache; the picture is that of filling the rows and then blitting
    // the cells one after another, which is what happens on a screen or with
    // a glyph sheet that cannot be drawn so.
    if (preparedComposeRows(screen, rowValues.data(), font.glyphSheet, glyphCells.data(), glyphCells.size()))
        return;
    gfx::fillRows(screen, 0, bandTop - 1, backgroundGrey, backgroundGrey, backgroundGrey);
    gfx::fillRows(screen, bandBottom + 1, screen->h - 1, backgroundGrey, backgroundGrey, backgroundGrey);
    for (int y = bandTop; y <= std::min(bandBottom, screen->h - 1); ++y)
        gfx::hLine(screen, 0, screenWidth - 1, static_cast<Sint16>(y), rowValues[size_t(y)]);
    for (const PreparedRegion& c : glyphCells) blitRegion(screen, font.glyphSheet, c.x, c.y, c.w, c.h, c.sx, c.sy);
}
