#pragma once
// The screen converted for the canvas: the show's X8R8G8B8 pixels as
// R, G, B, 255 bytes, row after row, which ImageData takes as they are.
#include "draw/ScreenSize.h"

#include <SDL.h>

#include <vector>

class CanvasFrame {
public:
    static constexpr int width = screenWidth;    // pixels, the demo's screen
    static constexpr int height = screenHeight;  // pixels

    // Converts the 640 x 480 X8R8G8B8 screen; the bytes stay valid until
    // the next call.
    const Uint8* convert(const SDL_Surface* screen);

private:
    std::vector<Uint32> bytes = std::vector<Uint32>(size_t(width) * height);  // one RGBA word per pixel
};
