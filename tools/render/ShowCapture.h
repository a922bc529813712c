#pragma once
// The show played on a fixed-step virtual clock into an off-screen screen.
//
// The start-up is the show's own (show/Show.h), after seeding the random
// source with the given seed where the demo seeds from the time of day. There
// is no window, no audio device and no flip. The virtual clock starts at 0,
// so `ticks` equals demo time, and it stands still while a frame is drawn:
// every reading within a frame agrees. Building the effects takes no virtual
// time, so the first frame is drawn at demo time 0 with frameDelta 0.
//
// The effects keep state from frame to frame (eyes, fade, witches, scroller,
// fire, and the screen itself under the beams), so frame k shows what the
// demo shows only if frames 0 to k - 1 were drawn before it at the same fps.
// The capture therefore always plays from demo time 0.
//
// Only one ShowCapture may exist at a time (see Show).
#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "draw/ScreenSize.h"
#include "show/Show.h"

#include <SDL.h>

#include <memory>
#include <string>

class ShowCapture {
public:
    static constexpr int width = screenWidth;    // pixels, as the demo's video mode
    static constexpr int height = screenHeight;  // pixels

    // Start-up; null with `error` set when the off-screen screen cannot be
    // made. SDL's video subsystem must be initialised (for the picture loader).
    // `gentle` plays the show's gentle mode.
    static std::unique_ptr<ShowCapture> start(const std::string& mediaFolder, unsigned seed, bool gentle,
                                              std::string& error);
    ~ShowCapture();
    ShowCapture(const ShowCapture&) = delete;
    ShowCapture& operator=(const ShowCapture&) = delete;

    // Moves the virtual clock to `demoTime` (never backwards) and draws that
    // frame's scene.
    void drawFrame(Sint32 demoTime);

    SDL_Surface* screen() const { return surface.get(); }

    // The pictures as loaded; one that could not be read is null.
    const MediaCatalogue& media() const { return show.media(); }

private:
    explicit ShowCapture(SDL_Surface* surface);

    // 640 x 480 x 32, X8R8G8B8 like the demo's video surface. Declared
    // first, so it is freed last, after the show that draws into it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
    FixedClock clock{0};   // the virtual clock; `now` is demo time in milliseconds
    RandomSource random;   // the show's generator, as in the demo
    Show show{random};
};
