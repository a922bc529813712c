#pragma once
// The show as the browser draws it: the start-up of the demo on an
// off-screen screen (seed, clock, effects in their fixed order, black
// screen), then one frame per call for a demo time the caller chooses. The
// clock's `ticks` equal demo time, as in the capture tool, so the same seed
// and the same demo times give the capture tool's frames.
#include "draw/Clock.h"
#include "effects/Stage.h"
#include "shell/DemoClock.h"
#include "shell/MediaCatalogue.h"
#include "shell/SceneTimeline.h"

#include <SDL.h>

#include <memory>
#include <vector>

class WebShow {
public:
    static constexpr int width = 640;   // pixels
    static constexpr int height = 480;  // pixels

    // The pictures, loaded once for every show the page plays.
    static void loadPictures(const char* folder);

    explicit WebShow(unsigned seed);
    ~WebShow();
    WebShow(const WebShow&) = delete;
    WebShow& operator=(const WebShow&) = delete;

    // Draws the frame for `demoTime` (milliseconds, never less than the
    // previous call's).
    void drawFrame(Sint32 demoTime);

    // The screen as R, G, B, 255 bytes, row after row, for the canvas.
    const Uint8* rgba();

private:
    SDL_Surface* screen;  // 640 x 480, X8R8G8B8 like the demo's video surface
    FixedClock clock;     // `ticks` = demo time, milliseconds
    DemoClock demoClock;  // demoTime and frameDelta as the demo computes them
    std::unique_ptr<Stage> stage;
    std::unique_ptr<SceneTimeline> timeline;
    std::vector<Uint32> canvasBytes;  // the last rgba() result
};
