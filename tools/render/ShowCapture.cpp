#include "tools/render/ShowCapture.h"

#include "draw/Gfx.h"

#include <cstdlib>
#include <cstring>

ShowCapture::ShowCapture(const std::string& mediaFolder, unsigned seed)
    : surface(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0)),
      clock(0) {
    std::memset(surface->pixels, 0, size_t(surface->pitch) * height);
    std::srand(seed);  // the demo seeds from the time of day here
    media.loadPictures(mediaFolder);
    demoClock.start(clock.ticks());
    gfx::updateOff();
    stage.reset(new Stage{surface, clock, media});
    timeline.reset(new SceneTimeline(*stage));
    gfx::clearSurface(surface, 0, 0, 0);
}

ShowCapture::~ShowCapture() {
    // The timeline and effects draw into the surface; they go first. The
    // catalogue's pictures live until the process ends, as in the demo.
    timeline.reset();
    stage.reset();
    SDL_FreeSurface(surface);
}

void ShowCapture::drawFrame(Sint32 demoTime) {
    clock.now = Uint32(demoTime);
    const FrameTime time = demoClock.read(clock.ticks());
    timeline->drawScene(time.demoTime, time.frameDelta);
}
