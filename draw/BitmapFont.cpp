#include "draw/BitmapFont.h"

#include "draw/PreparedBlit.h"
#include "draw/Screen.h"

BitmapFont::BitmapFont(SDL_Surface* target, SDL_Surface* sheet) : screen(target), glyphSheet(sheet) {
    if (!glyphSheet) return;
    const Uint32 white = SDL_MapRGB(glyphSheet->format, 255, 255, 255);
    SDL_SetColorKey(glyphSheet, SDL_SRCCOLORKEY, white);
    // Every character is a blit from the sheet: let blitRegion copy only the
    // ink, finding a cell's runs by bands as wide as the cells. Memory too
    // short for that makes the sheet a missing one.
    if (!preparePicture(glyphSheet, cellWidth)) {
        SDL_FreeSurface(glyphSheet);
        glyphSheet = nullptr;
    }
}

void BitmapFont::drawChar(char ch, int x, int y) const {
    // blitRegion clips the cell to the sheet, so a sheet smaller than 68
    // cells simply lacks the missing part.
    blitRegion(screen, glyphSheet, x, y, cellWidth, cellHeight, cellWidth * glyphIndex(ch), 0);
}

void BitmapFont::drawText(const char* text, int x, int y) const {
    for (int i = 0; text[i] != '\0'; ++i) drawChar(text[i], x + cellWidth * i, y);
}

void BitmapFont::placeText(const char* text, int x, int y, std::vector<PreparedRegion>& cells) {
    for (int i = 0; text[i] != '\0'; ++i)
        cells.push_back({x + cellWidth * i, y, cellWidth, cellHeight, cellWidth * glyphIndex(text[i]), 0});
}
