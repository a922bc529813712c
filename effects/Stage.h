#pragma once
// What every effect draws with: the surface to draw into, the clock whose
// `ticks` drive the sine paths, and the loaded pictures. The demo hands over
// the video surface, SDL's timer and the real catalogue; tests hand over an
// off-screen surface, a FixedClock and fixture pictures.
#include "draw/Clock.h"
#include "shell/MediaCatalogue.h"

#include <SDL.h>

struct Stage {
    SDL_Surface* screen;          // 640 x 480 x 32 surface drawn into
    Clock& clock;                 // source of `ticks`, milliseconds
    const MediaCatalogue& media;  // pictures by identifier
};
