#include "shell/SharpScale.h"

#include <cstring>

namespace {

// `a` and `b` mixed per 8-bit channel, `weight` 256ths of `b`: two channels
// at a time, each in 16 bits of its own (255 x 256 fits).
inline Uint32 blend(Uint32 a, Uint32 b, unsigned weight) {
    const unsigned keep = 256 - weight;
    const Uint32 evens = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8 & 0x00FF00FFu;
    const Uint32 odds = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evens | odds;
}

}  // namespace

SharpScale::SharpScale(const ScreenFit& fit)
    : place(fit.picture),
      columns(sharpSteps(pictureWidth, fit.picture.w, fit.factor)),
      rows(sharpSteps(pictureHeight, fit.picture.h, fit.factor)) {
    for (auto& buffer : buffers) buffer.resize(place.w);
}

const Uint32* SharpScale::scaledRow(const SDL_Surface* picture, int row) {
    for (int b = 0; b < 2; ++b)
        if (bufferRow[b] == row) return buffers[b].data();
    // The rows are asked for top to bottom: the one not asked for just now goes.
    const int b = bufferRow[0] < bufferRow[1] ? 0 : 1;
    bufferRow[b] = row;
    const Uint32* source =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + row * picture->pitch);
    Uint32* out = buffers[b].data();
    for (const SharpStep& step : columns) {
        const Uint32 p = source[step.source];
        *out++ = step.weight ? blend(p, source[step.source + 1], unsigned(step.weight)) : p;
    }
    return buffers[b].data();
}

void SharpScale::draw(SDL_Surface* picture, SDL_Surface* video) {
    if (SDL_MUSTLOCK(video) && SDL_LockSurface(video) < 0) return;
    bufferRow[0] = bufferRow[1] = -1;  // a new picture
    const size_t rowBytes = size_t(place.w) * 4;
    Uint8* first = static_cast<Uint8*>(video->pixels) + place.y * video->pitch + place.x * 4;
    for (int y = 0; y < place.h; ++y) {
        Uint32* out = reinterpret_cast<Uint32*>(first + y * video->pitch);
        const SharpStep& step = rows[size_t(y)];
        const Uint32* upper = scaledRow(picture, step.source);
        if (!step.weight) {
            std::memcpy(out, upper, rowBytes);
            continue;
        }
        const Uint32* lower = scaledRow(picture, step.source + 1);
        for (int x = 0; x < place.w; ++x) out[x] = blend(upper[x], lower[x], unsigned(step.weight));
    }
    if (SDL_MUSTLOCK(video)) SDL_UnlockSurface(video);
}
