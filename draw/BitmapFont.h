#pragma once
// Text drawn from a glyph sheet: one row of 68 cells of 20 x 100 pixels,
// A-Z, a-z, space, 1-9, 0, comma, full stop, hyphen, !, ?
// (draw/GlyphLayout.h). Pure white in the sheet is transparent. No kerning,
// wrapping or line breaks: character i of a string lands 20 pixels right of
// character i - 1.
#include "draw/GlyphLayout.h"
#include "draw/PreparedBlit.h"

#include <SDL.h>

#include <vector>

class BitmapFont {
public:
    static constexpr int cellWidth = glyphs::cellWidth;    // pixels
    static constexpr int cellHeight = glyphs::cellHeight;  // pixels
    static constexpr int cellCount = glyphs::cellCount;

    // Takes over a sheet already loaded and keys out white. A sheet that
    // could not be loaded (null) leaves the font empty: it then draws
    // nothing, and the demo runs on.
    BitmapFont(SDL_Surface* screen, SDL_Surface* sheet);

    // The cell of a character; every character without a cell of its own
    // (punctuation not in the sheet, control characters, bytes 127-255)
    // gets 51, the cell of "z".
    static int glyphIndex(char ch) { return glyphs::glyphIndex(ch); }

    // Draws the character's cell with its top-left corner at (x, y).
    void drawChar(char ch, int x, int y) const;

    // Draws a NUL-terminated string, character i at (x + 20 * i, y).
    void drawText(const char* text, int x, int y) const;

    // The blits drawText(text, x, y) makes, appended to `cells`, for drawing
    // many lines in one pass with preparedComposeRows from the glyph sheet.
    static void placeText(const char* text, int x, int y, std::vector<PreparedRegion>& cells);

    SDL_Surface* screen;      // surface drawn into
    SDL_Surface* glyphSheet;  // the loaded sheet with its colour key; null when loading failed
};
