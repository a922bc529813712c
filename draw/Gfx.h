#pragma once
// The drawing layer: every call into the SGE graphics extension goes through
// here and nowhere else, so the library can be seen at a glance and swapped
// for routines of our own.
//
// Colour components and alpha are 0-255, coordinates are pixels. Parameters
// keep SGE's widths (Sint16 coordinates, Uint8 colours): callers hand over
// ints and rely on the narrowing to the low 16 or 8 bits (a grey level
// computed as 300 draws as 44).
#include <SDL.h>
#include <cstdint>

namespace gfx {

// From now on no drawing call updates the display by itself; frames become
// visible only at SDL_Flip.
void updateOff();

// A number from min to max, both included, drawn from the C library's rand().
int random(int min, int max);

// How many numbers random() has drawn since the process started. Tests use
// it to check that every frame draws exactly its share of the sequence.
std::uint64_t randomDrawCount();

// Every pixel of the surface becomes the colour.
void clearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);

// Pixels x1..x2 of row y set to the raw value `colour`, unblended.
void hLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour);

// Rows y1..y2 of column x blended toward the colour with opacity alpha, clipped.
void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha);

// Cubic Bezier from (x1,y1) to (x4,y4) with control points (x2,y2), (x3,y3),
// cut into more segments as level grows; opaque, clipped.
void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b);

// The same curve blended with opacity alpha.
void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha);

// Copies the w x h rectangle at (sx, sy) of source to (dx, dy) of destination.
// With one surface as both, the result is that of a copy from a snapshot
// taken before the call.
int blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy,
         Sint16 w, Sint16 h);

// R << 24 | G << 16 | B << 8 | A, whatever any surface's format.
Uint32 mapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace gfx
