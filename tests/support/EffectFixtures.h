#pragma once
// Small fixture pictures and probes for the effect tests. Pictures are tiny
// and asymmetric: a "tagged" picture stores each pixel's own position in its
// colour (red = column, green = row, blue = tag), so one visible pixel tells
// where the whole picture was placed, and a flip or offset cannot hide.
#include "draw/Clock.h"
#include "draw/GlyphLayout.h"
#include "draw/Screen.h"
#include "support/TestSupport.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixtures {

// A w x h picture of one colour (0xRRGGBB), in the screen's own layout.
inline SDL_Surface* solidPicture(int w, int h, Uint32 rgb) {
    SDL_Surface* p = testsupport::makeScreen(w, h);
    SDL_FillRect(p, nullptr, SDL_MapRGB(p->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    return p;
}

// A w x h picture (w, h <= 256) whose pixel (x, y) has the colour (x, y, tag).
inline SDL_Surface* taggedPicture(int w, int h, Uint8 tag) {
    SDL_Surface* p = testsupport::makeScreen(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putPixel(p, x, y, SDL_MapRGB(p->format, x, y, tag));
    return p;
}

struct Spot {
    int x, y;  // pixels
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const Spot& s) {
    return os << "(" << s.x << ", " << s.y << ")";
}

// Where a tagged picture's top-left corner lies, judged from its first
// visible pixel; nothing when no pixel of the tag is visible.
inline std::optional<Spot> locateTagged(SDL_Surface* screen, Uint8 tag) {
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const Uint32 c = testsupport::rgbAt(screen, x, y);
            if ((c & 0xFF) == tag) return Spot{x - int(c >> 16), y - int((c >> 8) & 0xFF)};
        }
    return std::nullopt;
}

// True when every pixel of a tagged w x h picture placed at (x, y) shows on
// the screen as drawn (the picture must lie fully inside the screen).
inline bool taggedIntact(SDL_Surface* screen, Uint8 tag, int w, int h, int x, int y) {
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (testsupport::rgbAt(screen, x + px, y + py) != (Uint32(px) << 16 | py << 8 | tag))
                return false;
    return true;
}

// The top-left-most pixel of the colour inside the window [x0, x1] x [y0, y1].
inline std::optional<Spot> findColour(SDL_Surface* screen, Uint32 rgb, int x0, int y0, int x1,
                                      int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (testsupport::rgbAt(screen, x, y) == rgb) return Spot{x, y};
    return std::nullopt;
}

// A clock that returns the listed readings one after another, then the last
// one for ever: it tells which reading fed which coordinate.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(std::vector<Uint32> readings) : readings(std::move(readings)) {}
    Uint32 ticks() override {
        const Uint32 t = readings[next < readings.size() ? next : readings.size() - 1];
        ++next;
        return t;
    }
    std::vector<Uint32> readings;  // milliseconds, in the order they are handed out
    size_t next = 0;               // index of the next reading
};

// Finds a seed for which the first numbers testsupport::random() draws after
// seed(seed) satisfy `wanted`; tests use it to steer the shared generator.
template <typename Predicate>
unsigned seedWhere(Predicate wanted) {
    for (unsigned seed = 1; seed < 2000000; ++seed) {
        testsupport::random().seed(seed);
        if (wanted()) return seed;
    }
    throw std::runtime_error("no seed found");
}

// A glyph sheet for the font: every cell white (transparent) but for a 2 x 2
// marker at (3, 5) inside it whose colour (index * 3, 200, 100) names the cell.
// Saved as BMP under the name the fonts load; the image loader goes by content.
inline std::string writeMarkerGlyphSheet(const std::string& folder) {
    SDL_Surface* sheet = solidPicture(glyphs::sheetWidth, glyphs::cellHeight, 0xFFFFFF);
    for (int cell = 0; cell < glyphs::cellCount; ++cell) {
        SDL_Rect r{Sint16(cell * glyphs::cellWidth + 3), 5, 2, 2};
        SDL_FillRect(sheet, &r, SDL_MapRGB(sheet->format, cell * 3, 200, 100));
    }
    const std::string path = folder + "/alphabet.png";
    SDL_SaveBMP(sheet, path.c_str());
    SDL_FreeSurface(sheet);
    return path;
}

inline Uint32 markerColour(int cell) { return Uint32(cell * 3) << 16 | 200 << 8 | 100; }

}  // namespace fixtures
