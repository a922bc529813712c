#pragma once
// A picture whose file claims more than the screen can show: no effect draws
// more of a catalogue picture than the 640 x 480 screen holds (the full-screen
// pictures go to the top-left corner, the moving ones are small), so only
// that part is kept. A 4000 x 4000 picture would otherwise hold 64 MB until
// the process ends, and leave too little for the effects' own buffers.
// Drawn at other places than the corner, an oversized picture shows less.
#include "draw/ScreenSize.h"

#include <SDL.h>

constexpr int screenSizedWidth = screenWidth;    // pixels
constexpr int screenSizedHeight = screenHeight;  // pixels

// The picture itself when it fits 640 x 480 (or is null). Otherwise its
// top-left 640 x 480 pixels (or less in the dimension that fits) as a new
// surface of the same format, colour key, alpha and palette; the original is
// freed either way, and null comes back when memory is too short for the copy.
SDL_Surface* cutToScreenSize(SDL_Surface* picture);
