#pragma once
// The demo played on a fixed-step virtual clock into an off-screen screen.
//
// The start-up mirrors the demo's own order: seed the generator, load the
// pictures, start the clock, switch off SGE's automatic updates, build the
// scene timeline (which builds the effects and re-seeds the generator before
// the witches), clear the screen. There is no window, no audio device and no
// flip. The virtual clock starts at 0, so `ticks` equals demo time, and it
// stands still while a frame is drawn: every reading within a frame agrees.
// Building the effects takes no virtual time, so the first frame is drawn at
// demo time 0 with frameDelta 0.
//
// The effects keep state from frame to frame (eyes, fade, witches, scroller,
// fire, and the screen itself under the beams), so frame k shows what the
// demo shows only if frames 0 to k - 1 were drawn before it at the same fps.
// The capture therefore always plays from demo time 0.
//
// Only one ShowCapture may exist at a time: the effects share the C
// library's random generator and SGE's global state.
#include "draw/Clock.h"
#include "effects/Stage.h"
#include "shell/DemoClock.h"
#include "shell/MediaCatalogue.h"
#include "shell/SceneTimeline.h"

#include <SDL.h>

#include <memory>
#include <string>

class ShowCapture {
public:
    static constexpr int width = 640;   // pixels, as the demo's video mode
    static constexpr int height = 480;  // pixels

    // Start-up. SDL's video subsystem must be initialised (for IMG_Load).
    ShowCapture(const std::string& mediaFolder, unsigned seed);
    ~ShowCapture();
    ShowCapture(const ShowCapture&) = delete;
    ShowCapture& operator=(const ShowCapture&) = delete;

    // Moves the virtual clock to `demoTime` (never backwards) and draws that
    // frame's scene.
    void drawFrame(Sint32 demoTime);

    SDL_Surface* screen() const { return surface; }

private:
    SDL_Surface* surface;  // 640 x 480 x 32, X8R8G8B8 like the demo's video surface
    FixedClock clock;      // the virtual clock; `now` is demo time in milliseconds
    MediaCatalogue media;  // the loaded pictures
    DemoClock demoClock;   // demoTime and frameDelta, as the demo computes them
    std::unique_ptr<Stage> stage;
    std::unique_ptr<SceneTimeline> timeline;
};
