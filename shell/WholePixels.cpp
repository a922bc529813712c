/*
 * Enlarges the picture row by row: widens each source row once in place on the video surface, then
 * duplicates that finished row downwards.
 */
#include "shell/WholePixels.h"

#include <algorithm>
#include <cstring>

void copyWholePixels(SDL_Surface* picture, SDL_Surface* video, const ScreenFit& fit) {
    const int k = fit.factor;
    if (SDL_MUSTLOCK(video) && SDL_LockSurface(video) < 0) return;
    const size_t rowBytes = size_t(picture->w) * k * 4;
    for (int y = 0; y < picture->h; ++y) {
        const Uint32* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        // On a 1280 x 1024 display the factor is 2 and fit.picture.y is 32, so picture row 10
        // starts at screen row 32 + 10 * 2 = 52.
        Uint8* first = static_cast<Uint8*>(video->pixels) + (fit.picture.y + y * k) * video->pitch + fit.picture.x * 4;
        Uint32* out = reinterpret_cast<Uint32*>(first);
        for (int x = 0; x < picture->w; ++x) out = std::fill_n(out, k, source[x]);
        // The other rows of the square are copies of the first.
        for (int r = 1; r < k; ++r) std::memcpy(first + r * video->pitch, first, rowBytes);
    }
    if (SDL_MUSTLOCK(video)) SDL_UnlockSurface(video);
}
