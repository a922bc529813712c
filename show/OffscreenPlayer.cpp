/*
 * Drives the show by setting a hand-stepped clock before each call into it; drawFrame() needs a
 * begin() that returned true, since that builds the scenes it draws.
 */
#include "show/OffscreenPlayer.h"

#include <cstring>

OffscreenPlayer::OffscreenPlayer(const std::string& mediaFolder, PictureLoader loader)
    : surface(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, screenBitsPerPixel, 0x00FF0000, 0x0000FF00,
                                   0x000000FF, 0),
              SDL_FreeSurface),
      play(generator, mediaFolder, loader) {
    // The pitch counts a row's bytes with any padding, so this covers the whole buffer.
    if (surface) std::memset(surface->pixels, 0, size_t(surface->pitch) * height);
}

OffscreenPlayer::~OffscreenPlayer() = default;

bool OffscreenPlayer::begin(unsigned seed, Sint32 startMs, const std::function<void(StartStep)>& onStep) {
    if (!surface) return false;
    generator.seed(seed);
    ticks.now = ticksAtZero + Uint32(startMs);
    if (!started) {
        play.start(surface.get(), ticks, onStep);
        started = true;
        // start() has just taken the present reading as demo time 0; for startMs 5000 this makes
        // that same reading mean 5000.
        if (startMs > 0) play.restartAt(startMs);
    } else {
        play.restartAt(startMs);
    }
    return true;
}

FrameTime OffscreenPlayer::drawFrame(Sint32 demoTime) {
    ticks.now = ticksAtZero + Uint32(demoTime);
    return play.drawFrame();
}
