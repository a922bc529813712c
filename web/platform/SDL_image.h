#pragma once
// Picture loading for the browser build, decoded by stb_image into the
// surfaces SDL_image 1.2 makes of a PNG: RGB as 24 bits (red in the lowest
// byte), RGBA as 32 bits with per-pixel alpha; grey pictures are widened to
// RGB or RGBA. Null when the file is missing or cannot be decoded.
#include "SDL.h"

SDL_Surface* IMG_Load(const char* file);

// The surface IMG_Load makes of a decoded picture: `pixels` holds `height`
// packed rows of `width` pixels of `channels` (3: RGB, 4: RGBA) bytes, as
// stb_image gives them. Null when memory is short.
SDL_Surface* pictureSurface(const unsigned char* pixels, int width, int height, int channels);
