#include "effects/ThresholdFade.h"

#include "draw/Screen.h"

#include <cstring>

namespace {

// The buffers hold the screen's rows back to back, width x bytes per pixel
// each. Where the screen's rows are padded (pitch wider than that), rows are
// copied one at a time so that no pixel lands in the padding.
int rowBytes(const SDL_Surface* screen) { return screen->w * screen->format->BytesPerPixel; }

void copyFromScreen(SDL_Surface* screen, Uint8* buffer) {
    const int row = rowBytes(screen);
    const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
    if (screen->pitch == row) {
        std::memcpy(buffer, pixels, size_t(row) * screen->h);
        return;
    }
    for (int y = 0; y < screen->h; ++y)
        std::memcpy(buffer + size_t(row) * y, pixels + size_t(screen->pitch) * y, row);
}

void copyToScreen(const Uint8* buffer, SDL_Surface* screen) {
    const int row = rowBytes(screen);
    Uint8* pixels = static_cast<Uint8*>(screen->pixels);
    if (screen->pitch == row) {
        std::memcpy(pixels, buffer, size_t(row) * screen->h);
        return;
    }
    for (int y = 0; y < screen->h; ++y)
        std::memcpy(pixels + size_t(screen->pitch) * y, buffer + size_t(row) * y, row);
}

}  // namespace

ThresholdFade::ThresholdFade(const Stage& s) : stage(s) {
    SDL_Surface* screen = stage.screen;
    blitAt(screen, stage.media.castle, 0, 0);
    byteCount = rowBytes(screen) * screen->h;
    snapshot.assign(byteCount, 0);
    work.assign(byteCount, 0);
    // A screen that cannot be locked leaves the snapshot black: the fade
    // then shows a black screen throughout.
    if (SDL_LockSurface(screen) == 0) {
        copyFromScreen(screen, snapshot.data());
        SDL_UnlockSurface(screen);
    }
}

void ThresholdFade::drawFrame(int frameDelta) {
    // Every byte alike, colour component or not. The test is strict: a byte
    // equal to the cutoff keeps what `work` held. At a cutoff of 255 or more
    // no byte can pass, which also keeps the 8-bit comparison below exact.
    if (cutoff < 255) {
        const Uint8 c = static_cast<Uint8>(cutoff);
        const Uint8* from = snapshot.data();
        Uint8* to = work.data();
        for (int i = 0; i < byteCount; ++i) to[i] = from[i] > c ? Uint8(from[i] - c) : to[i];
    }

    // The new cutoff takes effect in the next frame.
    level -= frameDelta * rate;
    if (level < 0) level = 0;
    cutoff = static_cast<int>(level);

    present();
}

void ThresholdFade::present() {
    SDL_Surface* screen = stage.screen;
    if (SDL_LockSurface(screen) != 0) return;
    copyToScreen(work.data(), screen);
    SDL_UnlockSurface(screen);
}
