#pragma once
// The part of SDL 1.2 that the drawing layer and the effects use, for the
// browser build: the surface and pixel-format structures as SDL 1.2 lays
// them out, on plain memory, with fill, colour keys and a clipped copy.
// There is no video mode, no event queue and no audio here; the web player
// owns the canvas and Web Audio itself.
//
// Limits: surfaces are software surfaces that never need locking; 8-bit
// palettes are held but blits from paletted pictures are not supported (the
// picture loader never makes one).
#include <cstdint>
#include <cstring>

typedef uint8_t Uint8;
typedef int8_t Sint8;
typedef uint16_t Uint16;
typedef int16_t Sint16;
typedef uint32_t Uint32;
typedef int32_t Sint32;
typedef uint64_t Uint64;

#define SDL_SWSURFACE 0x00000000u
#define SDL_HWSURFACE 0x00000001u
#define SDL_SRCCOLORKEY 0x00001000u
#define SDL_SRCALPHA 0x00010000u
#define SDL_RLEACCEL 0x00004000u
#define SDL_PREALLOC 0x01000000u

// Our surfaces never need locking; the macro keeps SDL 1.2's meaning.
#define SDL_MUSTLOCK(surface) ((surface)->offset || ((surface)->flags & (SDL_HWSURFACE | SDL_RLEACCEL)) != 0)

struct SDL_Rect {
    Sint16 x, y;  // pixels
    Uint16 w, h;  // pixels
};

struct SDL_Color {
    Uint8 r, g, b, unused;
};

struct SDL_Palette {
    int ncolors;
    SDL_Color* colors;
};

struct SDL_PixelFormat {
    SDL_Palette* palette;
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 Rloss, Gloss, Bloss, Aloss;  // bits dropped from 8 for each channel
    Uint8 Rshift, Gshift, Bshift, Ashift;
    Uint32 Rmask, Gmask, Bmask, Amask;
    Uint32 colorkey;  // raw value skipped by blits when SDL_SRCCOLORKEY is set
    Uint8 alpha;      // whole-surface alpha, 255 = opaque
};

struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat* format;
    int w, h;      // pixels
    Uint16 pitch;  // bytes from one row to the next
    void* pixels;
    int offset;
    void* hwdata;
    SDL_Rect clip_rect;  // blits and fills stay inside it
    Uint32 unused1;
    Uint32 locked;
    void* map;
    unsigned int format_version;
    int refcount;  // SDL_FreeSurface releases the memory when this reaches 0
};

// A zero-filled surface with its own pixel memory (rows padded to 4 bytes,
// as SDL 1.2 pads them); null for a depth other than 8, 16, 24 or 32 bits or
// when memory runs out. An alpha mask sets SDL_SRCALPHA, as in SDL 1.2.
SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask);
void SDL_FreeSurface(SDL_Surface* surface);

// The raw value of the colour in the format (no alpha bits for a format
// without an alpha mask); for a palette, the nearest entry.
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);

// Fills the rectangle (the whole clip rectangle when null), clipped, with
// the raw value.
int SDL_FillRect(SDL_Surface* destination, SDL_Rect* rectangle, Uint32 colour);

int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);

// Whole-surface alpha: SDL_SRCALPHA in `flag` turns blending on (per-pixel
// alpha, or `alpha` for a format without an alpha mask).
int SDL_SetAlpha(SDL_Surface* surface, Uint32 flag, Uint8 alpha);

// Copies `count` colours into the palette from entry `first`; 0 when the
// surface has no palette or the range does not fit it.
int SDL_SetColors(SDL_Surface* surface, SDL_Color* colours, int first, int count);

// Always succeed: the memory is ours.
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);

// SDL 1.2's blit: the source rectangle (null: whole source) clipped to the
// source, then to the destination's clip rectangle at (destination x, y);
// the destination rectangle receives the area drawn. Colour keys and
// per-pixel alpha apply. Source and destination may be one surface: the
// result is then that of a copy from a snapshot.
int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect);
#define SDL_BlitSurface SDL_UpperBlit

// Milliseconds since the page started.
Uint32 SDL_GetTicks();
