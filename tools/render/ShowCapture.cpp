/*
 * Makes a memory surface, hands it to the show with the clock once the random source is seeded,
 * then draws one frame for each time given.
 */
#include "tools/render/ShowCapture.h"

#include <cstring>

std::unique_ptr<ShowCapture> ShowCapture::start(const std::string& mediaFolder, unsigned seed, bool gentle,
                                                 std::string& error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, screenBitsPerPixel, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        error = std::string("cannot make the off-screen screen: ") + SDL_GetError();
        return nullptr;
    }
    std::memset(surface->pixels, 0, size_t(surface->pitch) * height);
    // The constructor is private, so std::make_unique cannot reach it; from here the capture frees
    // the surface.
    std::unique_ptr<ShowCapture> capture(new ShowCapture(surface));
    capture->random.seed(seed);  // the demo seeds from the time of day here
    capture->show.setGentle(gentle);
    capture->show.start(surface, capture->clock, mediaFolder);
    return capture;
}

ShowCapture::ShowCapture(SDL_Surface* s) : surface(s, SDL_FreeSurface) {}

ShowCapture::~ShowCapture() = default;

void ShowCapture::drawFrame(Sint32 demoTime) {
    // Set before drawing, as the show reads its time from this clock.
    clock.now = Uint32(demoTime);
    show.drawFrame();
}
