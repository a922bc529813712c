#pragma once
// The drawing layer: every call into the SGE graphics extension goes through
// here and nowhere else, so the library can be seen at a glance and swapped
// for routines of our own.
//
// Some calls are our own, where measurement showed SGE's cost: the Bezier
// curves (SGE cuts a level-17 curve into far more segments than there are
// pixels, about 0.06 ms a curve; ours about 0.001 ms), the translucent
// vertical line (SGE goes through a rectangle fill per call), the colour
// packing (inline instead of a library call per fire pixel) and the fills
// (SDL's fill writes past the caches, so the next drawing reads the screen
// back from memory; ours writes row by row through them). They are ours on
// the demo's kind of surface (32 bits per pixel, no alpha channel, no
// locking) and SGE's on any other; they blend exactly as SGE does, while the
// way a curve is cut into segments is ours. The library's versions stay
// reachable under gfx::library, so tests can hold ours against them and
// benchmarks can compare the two.
//
// Colour components and alpha are 0-255, coordinates are pixels. Parameters
// keep SGE's widths (Sint16 coordinates, Uint8 colours): callers hand over
// ints and rely on the narrowing to the low 16 or 8 bits (a grey level
// computed as 300 draws as 44). Every routine clips to the surface's clip
// rectangle (the whole surface unless someone set one).
//
#include <SDL.h>
#include <cstdint>

namespace gfx {

// From now on no drawing call updates the display by itself; frames become
// visible only at SDL_Flip.
void updateOff();

// Every pixel of the surface becomes the colour.
void clearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);

// Rows top..bottom (clipped) become the colour, pixel for pixel as
// clearSurface colours them.
void fillRows(SDL_Surface* surface, int top, int bottom, Uint8 r, Uint8 g, Uint8 b);

// Pixels x1..x2 of row y set to the raw value `colour`, unblended.
void hLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour);

// The raw value of the colour in the surface's format, as clearSurface and
// fillRows write it.
Uint32 mapRGB(const SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);

// Rows y1..y2 of column x blended toward the colour with opacity alpha,
// clipped: each channel moves (colour - pixel) * alpha / 256 of the way,
// rounded down, so alpha 0 changes nothing and alpha 255 stops one step short
// of a brighter colour.
void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha);

// Cubic Bezier from (x1,y1) to (x4,y4) with control points (x2,y2), (x3,y3),
// opaque, clipped. The curve is drawn as a chain of straight segments short
// enough that the chain stays within a pixel of the curve; `level` caps the
// number of segments at 2^level (SGE's meaning), so a low level gives a
// coarser chain.
void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b);

// The same curve blended with opacity alpha, as vLineAlpha blends; each
// pixel of the chain is blended once (twice only where the curve crosses
// itself).
void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha);

// Copies the w x h rectangle at (sx, sy) of source to (dx, dy) of destination.
// With one surface as both, the result is that of a copy from a snapshot
// taken before the call.
int blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy,
         Sint16 w, Sint16 h);

// R << 24 | G << 16 | B << 8 | A, whatever any surface's format.
constexpr Uint32 mapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | Uint32(a);
}

// The SGE library's own versions of the routines above, for tests and
// benchmarks only: the demo draws with ours.
namespace library {
void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha);
void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b);
void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha);
Uint32 mapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a);
// sge_Random: a number from min to max, both included, from the C library's
// rand(). The show never calls it: it draws through its RandomSource, whose
// own generator gives the same numbers as glibc's rand (tests compare them).
int random(int min, int max);
}  // namespace library

}  // namespace gfx
