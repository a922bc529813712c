#include "effects/ThresholdFade.h"

#include "draw/Screen.h"

#include <cstring>

namespace {

// The buffers hold the screen's rows back to back, width x bytes per pixel
// each. Where the screen's rows are padded (pitch wider than that), rows are
// copied one at a time so that no pixel lands in the padding.
int rowBytes(const SDL_Surface* screen) { return screen->w * screen->format->BytesPerPixel; }

// Copies `rows` rows of `rowLength` bytes between two memories whose rows
// lie `toPitch` and `fromPitch` bytes apart: one block when both are packed.
void copyRows(Uint8* to, int toPitch, const Uint8* from, int fromPitch, int rowLength, int rows) {
    if (toPitch == rowLength && fromPitch == rowLength) {
        std::memcpy(to, from, size_t(rowLength) * rows);
        return;
    }
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + size_t(toPitch) * y, from + size_t(fromPitch) * y, rowLength);
}

void copyFromScreen(SDL_Surface* screen, Uint8* buffer) {
    const int row = rowBytes(screen);
    copyRows(buffer, row, static_cast<const Uint8*>(screen->pixels), screen->pitch, row, screen->h);
}

void copyToScreen(const Uint8* buffer, SDL_Surface* screen) {
    const int row = rowBytes(screen);
    copyRows(static_cast<Uint8*>(screen->pixels), screen->pitch, buffer, row, row, screen->h);
}

// work[i] = from[i] - c where from[i] > c, else unchanged; the result also
// goes to `shown` unless that is null. Counts and pointers are locals so that
// the compiler can vectorize the loop.
void thresholdBytes(const Uint8* from, Uint8* work, Uint8* shown, int n, Uint8 c) {
    if (shown) {
        for (int i = 0; i < n; ++i) {
            const Uint8 v = from[i] > c ? Uint8(from[i] - c) : work[i];
            work[i] = v;
            shown[i] = v;
        }
    } else {
        for (int i = 0; i < n; ++i) work[i] = from[i] > c ? Uint8(from[i] - c) : work[i];
    }
}

}  // namespace

ThresholdFade::ThresholdFade(const Stage& s) : stage(s), castleIn(s.media.castle != nullptr) {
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

bool ThresholdFade::drawCastleIntoSnapshot() {
    const SDL_PixelFormat* f = stage.screen->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, stage.screen->w, stage.screen->h, f->BitsPerPixel,
                                             f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!copy) return false;
    copyToScreen(snapshot.data(), copy);
    blitAt(copy, stage.media.castle, 0, 0);
    copyFromScreen(copy, snapshot.data());
    SDL_FreeSurface(copy);
    return true;
}

void ThresholdFade::drawFrame(int frameDelta) {
    if (!castleIn && stage.media.castle) castleIn = drawCastleIntoSnapshot();
    // Every byte alike, colour component or not. The test is strict: a byte
    // equal to the cutoff keeps what `work` held. At a cutoff of 255 or more
    // no byte can pass, which also keeps the 8-bit comparison exact.
    SDL_Surface* screen = stage.screen;
    const bool locked = SDL_LockSurface(screen) == 0;
    const bool thresholding = cutoff < 255;
    // With unpadded rows the new bytes go to `work` and the screen in one
    // pass: the same picture as thresholding and then presenting, one pass less.
    const bool onePass = locked && thresholding && screen->pitch == rowBytes(screen);
    if (thresholding)
        thresholdBytes(snapshot.data(), work.data(),
                       onePass ? static_cast<Uint8*>(screen->pixels) : nullptr, byteCount,
                       static_cast<Uint8>(cutoff));
    if (locked && !onePass) copyToScreen(work.data(), screen);
    if (locked) SDL_UnlockSurface(screen);

    // The new cutoff takes effect in the next frame.
    level -= frameDelta * rate;
    if (level < 0) level = 0;
    cutoff = static_cast<int>(level);
}
