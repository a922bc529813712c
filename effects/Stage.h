#pragma once
// What every effect draws with: the surface to draw into, the clock whose
// `ticks` drive the sine paths, the loaded pictures and the random sequence.
// The demo hands over the video surface, SDL's timer, the real catalogue and
// a RandomSource seeded from the time of day; tests hand over an off-screen
// surface, a FixedClock and fixture pictures.
#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "media/MediaCatalogue.h"

#include <SDL.h>

struct Stage {
    SDL_Surface* screen;          // 640 x 480 x 32 surface drawn into
    Clock& clock;                 // source of `ticks`, milliseconds
    const MediaCatalogue& media;  // pictures by identifier
    RandomSource& random;         // every random draw of the show, in order
};
