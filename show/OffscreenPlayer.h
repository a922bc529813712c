#pragma once
// The show played off-screen, as the capture tool, the web program, the
// tests and the benchmarks play it: into a 640 x 480 screen of the player's
// own, on a clock the player steps itself, with the show's own generator.
// There is no window, no audio and no flip; the caller takes the screen's
// pixels after each frame.
//
// The clock reads demo time (from `ticksAtZero`, 0 unless a test wants a
// clock that runs ahead, as the native one does) and stands still while a
// frame is drawn, so every reading within a frame agrees and a frame
// depends only on its demo time and the frames before it. Building the
// effects takes no time on it: a play's first frame, at the demo time it
// began from, has frameDelta 0.
//
// The effects keep state from frame to frame (eyes, fade, witches, scroller,
// fire, and the screen itself under the beams), so frame k shows what the
// demo shows only if frames 0 to k - 1 were drawn before it at the same
// step: a capture always plays from demo time 0.
//
// SDL's video subsystem must be initialised first (for the picture loader).
// Only one player may exist at a time (see Show).
#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "draw/ScreenSize.h"
#include "media/MediaCatalogue.h"
#include "show/Show.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

class OffscreenPlayer {
public:
    static constexpr int width = screenWidth;    // pixels, as the demo's video mode
    static constexpr int height = screenHeight;  // pixels

    // The show reads its pictures and glyph sheet from `mediaFolder` through
    // `loader`, at the first begin().
    explicit OffscreenPlayer(const std::string& mediaFolder, PictureLoader loader = loadPictureFile);
    ~OffscreenPlayer();
    OffscreenPlayer(const OffscreenPlayer&) = delete;
    OffscreenPlayer& operator=(const OffscreenPlayer&) = delete;

    // X8R8G8B8, like the demo's video surface, black until the first frame.
    // Null when memory was too short for it (SDL_GetError() says why): the
    // player then begins nothing.
    SDL_Surface* screen() const { return surface.get(); }

    // The gentle mode (show/GentleMode.h), at any time: of the plays begun
    // from now on, and of the current one from its next frame on.
    void switchGentle(bool on) { play.switchGentle(on); }
    bool isGentle() const { return play.isGentle(); }

    // A play with the random source seeded with `seed` (where the native
    // demo seeds from the time of day: it places the eyes), from demo time
    // `startMs`. The first is the show's start-up, its steps told to
    // `onStep`; each one after starts the show again with the pictures it
    // has (Show::restartAt: from the eyes at 0, else the effects brought
    // there in kind). False, beginning nothing, without a screen.
    bool begin(unsigned seed, Sint32 startMs = 0, const std::function<void(StartStep)>& onStep = {});
    bool begun() const { return started; }

    // Moves the clock to `demoTime` and draws that frame into the screen;
    // only after begin(). Returns the frame's demo time and frameDelta.
    FrameTime drawFrame(Sint32 demoTime);

    Show& show() { return play; }
    const MediaCatalogue& media() const { return play.media(); }
    RandomSource& random() { return generator; }
    // begin() and drawFrame() set its reading; a caller that starts the
    // show again itself (Show::restart) sets the reading that start reads.
    FixedClock& clock() { return ticks; }

    // The clock's reading at demo time 0 of the plays begun from now on and
    // of the frames drawn from now on, milliseconds.
    Uint32 ticksAtZero = 0;

private:
    // Declared first, so it is freed last, after the show that draws into it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
    FixedClock ticks;        // `now`: ticksAtZero + demo time
    RandomSource generator;  // the show's generator, as in the demo
    bool started = false;    // the first begin() has run the start-up
    Show play;               // declared last: it goes first, before what it draws with
};
