#pragma once
// Helpers shared by the unit tests: an off-screen screen, small fixture
// pictures and pixel probes.
#include "draw/RandomSource.h"
#include "support/Files.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace testsupport {

// A 640 x 480 x 32 software surface with the video surface's usual layout
// (X8R8G8B8), cleared to black. Owned by the caller (SDL_FreeSurface).
SDL_Surface* makeScreen(int width = 640, int height = 480);

// A surface of the given size, depth and masks, zero-filled.
SDL_Surface* makeSurface(int width, int height, int bitsPerPixel, Uint32 rmask = 0,
                         Uint32 gmask = 0, Uint32 bmask = 0, Uint32 amask = 0);

// Raw 32-bit pixel of a 4-byte surface.
Uint32 pixelAt(SDL_Surface* surface, int x, int y);

// Pixel's colour as 0xRRGGBB, whatever the surface's format.
Uint32 rgbAt(SDL_Surface* surface, int x, int y);

// The random source the effect tests hand their stages, with the show's own
// generator; tests steer it with its seed().
RandomSource& random();

// Initialises SDL's video subsystem once (dummy driver in the tests).
void ensureSdl();

}  // namespace testsupport
