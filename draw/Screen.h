#pragma once
// Blitting pictures onto the screen and raw pixel access.
//
// The blits take their destination as the first argument, so effects draw
// into whatever surface they were given: the video surface in the demo, an
// off-screen 640 x 480 x 32 surface in tests and in the capture tool.
#include <SDL.h>

#include <cstring>

// Draws the whole image with its top-left corner at (x, y), clipped to the
// destination; a null image draws nothing. The picture's colour key and
// alpha, as loaded, apply. A prepared picture (draw/PreparedBlit.h) is drawn
// by our own routine, to the same pixels as SDL's blit.
void blitAt(SDL_Surface* screen, SDL_Surface* image, int x, int y);

// Draws the w x h rectangle of the image whose top-left corner is (sx, sy)
// at (x, y): destination position, then size, then source position. Parts of
// the rectangle outside the image or the destination draw nothing.
void blitRegion(SDL_Surface* screen, SDL_Surface* image, int x, int y, int w, int h, int sx, int sy);

// The pixel helpers are defined here, inline: the fire calls each 76,800
// times a frame, and a call into another file cost more than the access.

inline Uint8* pixelAddress(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
}

// Raw pixel value at (x, y), in the surface's own format, for 1- to 4-byte
// pixels (0 for any other width). No bounds check and no locking: the caller
// keeps (x, y) inside the surface and locks it where SDL_MUSTLOCK says so.
inline Uint32 getPixel(SDL_Surface* surface, int x, int y) {
    const Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2: {
            Uint16 word;
            std::memcpy(&word, p, sizeof word);
            return word;
        }
        case 3:  // least significant byte first, on every machine
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        case 4: {
            Uint32 word;
            std::memcpy(&word, p, sizeof word);
            return word;
        }
        default:
            return 0;
    }
}

// Stores the raw value at (x, y), less the bits the pixel width cannot hold.
// Same preconditions as getPixel.
inline void putPixel(SDL_Surface* surface, int x, int y, Uint32 value) {
    Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
        case 1:
            *p = static_cast<Uint8>(value);
            break;
        case 2: {
            const Uint16 word = static_cast<Uint16>(value);
            std::memcpy(p, &word, sizeof word);
            break;
        }
        case 3:
            p[0] = static_cast<Uint8>(value);
            p[1] = static_cast<Uint8>(value >> 8);
            p[2] = static_cast<Uint8>(value >> 16);
            break;
        case 4:
            std::memcpy(p, &value, sizeof value);
            break;
        default:
            break;
    }
}
