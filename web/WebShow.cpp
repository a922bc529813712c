/*
 * Runs the demo's scenes on an off-screen surface. Each frame passes its demo time through the
 * fixed clock to the demo clock, whose time and frame delta drive the timeline; the scenes draw
 * into `screen`, and rgba() turns that into canvas bytes. One picture catalogue serves every
 * WebShow.
 */
#include "web/WebShow.h"

#include "draw/Gfx.h"

#include <cstdlib>

namespace {
MediaCatalogue media;
}

void WebShow::loadPictures(const char* folder) { media.loadPictures(folder); }

WebShow::WebShow(unsigned seed)
    : screen(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0)),
      canvasBytes(size_t(width) * height) {
    std::srand(seed);  // the eyes' places; the timeline re-seeds before the witches
    demoClock.start(clock.ticks());
    gfx::updateOff();
    stage.reset(new Stage{screen, clock, media});
    timeline.reset(new SceneTimeline(*stage));
    gfx::clearSurface(screen, 0, 0, 0);
}

WebShow::~WebShow() {
    // Reverse order of construction: the timeline was built on the stage, and the stage was given
    // the screen.
    timeline.reset();
    stage.reset();
    SDL_FreeSurface(screen);
}

void WebShow::drawFrame(Sint32 demoTime) {
    clock.now = Uint32(demoTime);
    const FrameTime time = demoClock.read(clock.ticks());
    timeline->drawScene(time.demoTime, time.frameDelta);
}

const Uint8* WebShow::rgba() {
    // X8R8G8B8 words to R, G, B, A bytes: in a little-endian word, red lands
    // in the lowest byte.
    for (int y = 0; y < height; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        Uint32* out = canvasBytes.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x];
            // For example 0x00112233 becomes 0xFF332211, stored as the bytes 11 22 33 FF.
            out[x] = 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    return reinterpret_cast<const Uint8*>(canvasBytes.data());
}
