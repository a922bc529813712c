#pragma once
// The picture drawn by whole screen pixels: each pixel of `picture` becomes a
// fit.factor x fit.factor square of `video`, the whole lying at fit.picture.
// Both surfaces are 32 bits a pixel in the same format; the rest of `video`
// is left as it is (black, from the start). Locks `video` when SDL asks.
#include "shell/ScreenFit.h"

#include <SDL.h>

void copyWholePixels(SDL_Surface* picture, SDL_Surface* video, const ScreenFit& fit);
