// The SGE calls of the drawing layer, for the browser build.
#include "sge.h"

#include <algorithm>
#include <cstdlib>

void sge_Update_OFF() {}

// Both ends are included: for 3 and 5, rand() % 3 gives 0 to 2, so the result is 3 to 5. `max`
// must not be below `min`; one below it would divide by zero.
int sge_Random(int min, int max) { return min + std::rand() % (max - min + 1); }

void sge_ClearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
}

// The ends may come in either order and both are drawn: 5 and 2 are swapped into x = 2, width 4.
// Clipping is left to SDL_FillRect.
void sge_HLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour) {
    if (x1 > x2) std::swap(x1, x2);
    SDL_Rect row{x1, y, Uint16(x2 - x1 + 1), 1};
    SDL_FillRect(surface, &row, colour);
}

void sge_VLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha) {
    const SDL_PixelFormat* f = surface->format;
    const SDL_Rect& clip = surface->clip_rect;
    if (f->BytesPerPixel != 4 || x < clip.x || x >= clip.x + clip.w) return;
    // The ends are put in order and clipped by hand, as the loop writes straight to pixel memory.
    // A line wholly outside leaves top > bottom, so nothing is drawn.
    const int top = std::max<int>(std::min(y1, y2), clip.y);
    const int bottom = std::min<int>(std::max(y1, y2), clip.y + clip.h - 1);
    const Uint32 colour = SDL_MapRGB(f, r, g, b);
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    const Uint8 shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    for (int y = top; y <= bottom; ++y) {
        Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + x;
        Uint32 out = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = int((*p & masks[c]) >> shifts[c]), s = int((colour & masks[c]) >> shifts[c]);
            // Each channel moves alpha/256 of the way from the old value to the new: from 0
            // towards 255 at alpha 128 gives 127.
            out |= (Uint32(d + (((s - d) * alpha) >> 8)) << shifts[c]) & masks[c];
        }
        *p = out;
    }
}

void sge_Bezier(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, int, Uint8, Uint8,
                Uint8) {}

void sge_BezierAlpha(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, int, Uint8,
                     Uint8, Uint8, Uint8) {}

int sge_Blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy, Sint16 w,
             Sint16 h) {
    // Checked before the casts below, where a width of -1 would turn into 65535.
    if (w <= 0 || h <= 0) return -1;
    SDL_Rect from{sx, sy, Uint16(w), Uint16(h)}, to{dx, dy, Uint16(w), Uint16(h)};
    return SDL_UpperBlit(source, &from, destination, &to);
}

// Red goes in the top byte whatever the surface's format: 0x11, 0x22, 0x33, 0x44 give 0x11223344.
Uint32 sge_MapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | Uint32(a);
}
