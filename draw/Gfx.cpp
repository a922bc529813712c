#include "draw/Gfx.h"

#include <sge.h>

namespace gfx {

namespace {
std::uint64_t drawCount = 0;
}

void updateOff() { sge_Update_OFF(); }

int random(int min, int max) {
    ++drawCount;
    return sge_Random(min, max);
}

std::uint64_t randomDrawCount() { return drawCount; }

void clearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    sge_ClearSurface(surface, r, g, b);
}

void hLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour) {
    sge_HLine(surface, x1, x2, y, colour);
}

void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha) {
    sge_VLineAlpha(surface, x, y1, y2, r, g, b, alpha);
}

void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b) {
    sge_Bezier(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b);
}

void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha) {
    sge_BezierAlpha(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b, alpha);
}

int blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy,
         Sint16 w, Sint16 h) {
    return sge_Blit(source, destination, sx, sy, dx, dy, w, h);
}

Uint32 mapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a) { return sge_MapAlpha(r, g, b, a); }

}  // namespace gfx
