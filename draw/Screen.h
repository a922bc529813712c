#pragma once
// Blitting pictures onto the screen and raw pixel access.
//
// The blits take their destination as the first argument, so effects draw
// into whatever surface they were given: the video surface in the demo, an
// off-screen 640 x 480 x 32 surface in tests and in the capture tool.
#include <SDL.h>

// Draws the whole image with its top-left corner at (x, y), clipped to the
// destination; a null image draws nothing. The picture's colour key and
// alpha, as loaded, apply. A prepared picture (draw/PreparedBlit.h) is drawn
// by our own routine, to the same pixels as SDL's blit.
void blitAt(SDL_Surface* screen, SDL_Surface* image, int x, int y);

// Draws the w x h rectangle of the image whose top-left corner is (sx, sy)
// at (x, y): destination position, then size, then source position. Parts of
// the rectangle outside the image or the destination draw nothing.
void blitRegion(SDL_Surface* screen, SDL_Surface* image, int x, int y, int w, int h, int sx, int sy);

// Raw pixel value at (x, y), in the surface's own format, for 1- to 4-byte
// pixels (0 for any other width). No bounds check and no locking: the caller
// keeps (x, y) inside the surface and locks it where SDL_MUSTLOCK says so.
Uint32 getPixel(SDL_Surface* surface, int x, int y);

// Stores the raw value at (x, y), less the bits the pixel width cannot hold.
// Same preconditions as getPixel.
void putPixel(SDL_Surface* surface, int x, int y, Uint32 value);
