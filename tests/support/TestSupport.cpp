/*
 * Builds zeroed software surfaces, reads single pixels back and holds the random source the tests
 * share. Making a surface starts SDL's video first.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

SDL_Surface* makeScreen(int width, int height) {
    return makeSurface(width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

SDL_Surface* makeSurface(int width, int height, int bitsPerPixel, Uint32 rmask, Uint32 gmask,
                         Uint32 bmask, Uint32 amask) {
    ensureSdl();
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitsPerPixel, rmask, gmask,
                                          bmask, amask);
    if (!s) throw std::runtime_error(SDL_GetError());
    std::memset(s->pixels, 0, size_t(s->pitch) * height);
    return s;
}

Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 v;
    // Pitch, in bytes, steps over any row padding; x * 4 fits 32-bit surfaces only.
    std::memcpy(&v, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return v;
}

Uint32 rgbAt(SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(pixelAt(surface, x, y), surface->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

RandomSource& random() {
    // One generator per process: its state carries over between tests until one seeds it.
    static RandomSource source;
    return source;
}

void ensureSdl() {
    static bool ready = false;
    if (ready) return;
    // A driver already named in the environment wins; SDL_Init reads the variable, so it is set
    // first.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) < 0)
        throw std::runtime_error(SDL_GetError());
    // Reached only on success, so a failed start is tried again at the next call.
    ready = true;
}

}  // namespace testsupport
