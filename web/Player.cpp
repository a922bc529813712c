// The browser program: the show drawn into an off-screen 640 x 480 screen,
// each finished frame handed to the page's canvas as RGBA bytes. The page
// (page/player.js) fetches the media into the in-memory file system, owns
// the sound (Web Audio) and the state shown to the user; this file owns the
// show and the frame loop, which the browser paces with
// requestAnimationFrame.
//
// Two ways to run:
//  - real time: each animation frame asks the frame pacer whether it is
//    due a new frame (at most 60 a second, or the page's ?fps=, on any
//    display); one that is, asks the page for the demo time (the music's
//    position) and draws that frame, the others leave the canvas as it is;
//  - fixed step: demo times 0, step, 2 step, ... as fast as the browser
//    allows (several per animation frame, every one drawn, as the effects
//    keep state), until the frame for `until` is on the canvas.
//
// The clock's `ticks` equal demo time, as in the capture tool, and the
// random numbers come from a rewrite of the GNU C library's generator, so a
// seed and a schedule give the capture tool's frames.
#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "media/MediaManifest.h"
#include "show/FramePacer.h"
#include "show/SceneTimeline.h"
#include "show/Script.h"
#include "show/Show.h"
#include "web/CanvasFrame.h"
#include "web/GlibcRandom.h"
#include "web/MusicDecoder.h"
#include "web/PictureCache.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

namespace {

constexpr const char* mediaFolder = "Media";

// The gentle mode for the plays begun from now on (show/GentleMode.h).
bool gentleMode = false;

// One play of the show, from start-up to Escape.
struct Play {
    explicit Play(unsigned seed) : random(generator) {
        random.seed(seed);  // the eyes' places; the show re-seeds before the witches
        show.setGentle(gentleMode);
        show.start(screen, clock, mediaFolder, {}, loadCachedPicture);
    }
    ~Play() { SDL_FreeSurface(screen); }

    void drawFrame(Sint32 demoTime) {
        clock.now = Uint32(demoTime);
        show.drawFrame();
    }

    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, CanvasFrame::width, CanvasFrame::height, 32, 0x00FF0000, 0x0000FF00,
                             0x000000FF, 0);  // X8R8G8B8, like the demo's video surface
    FixedClock clock;  // `ticks` = demo time, milliseconds
    GlibcRandom generator;
    RandomSource random;
    Show show{random};  // declared last: it goes first, before what it draws with
};

std::unique_ptr<Play> play;
CanvasFrame canvas;
MusicDecoder music;
int frameCeiling = FramePacer::defaultCeiling;  // new frames a second at most in real time; 0: none
FramePacer pacer{frameCeiling};                  // the real-time run's

// Fixed-step run: the schedule and the next frame to draw. Demo times are
// counted in 64 bits: in 32, next * step wrapped past 2^31 - 1 ms and the run
// never stopped, or stopped on the wrong frame.
struct FixedRun {
    long long step = 0;   // milliseconds between frames
    long long until = 0;  // demo time at or after which the run stops, milliseconds
    long long next = 0;   // index of the next frame to draw
} fixedRun;

// The show's demo time is 32 bits: a fixed-step run must stop by then.
constexpr long long latestDemoTime = 2147483647;  // milliseconds

// Drawing is given this much of each animation frame in fixed-step mode.
constexpr double fixedBudgetMs = 12;

EM_JS(double, pageDemoTime, (), { return Module.murkwenPage.demoTime(); });
EM_JS(void, pagePresent, (const Uint8* rgba), { Module.murkwenPage.present(rgba); });
EM_JS(void, pageFixedDone, (double demoTime), { Module.murkwenPage.fixedDone(demoTime); });

void present() { pagePresent(canvas.convert(play->screen)); }

void realTimeFrame() {
    if (!pacer.displayFrame(emscripten_get_now())) return;
    play->drawFrame(Sint32(pageDemoTime()));
    present();
}

void fixedStepFrame() {
    const double started = emscripten_get_now();
    do {
        const long long demoTime = fixedRun.next * fixedRun.step;  // at most latestDemoTime
        play->drawFrame(Sint32(demoTime));
        ++fixedRun.next;
        if (demoTime >= fixedRun.until) {
            emscripten_cancel_main_loop();
            present();
            pageFixedDone(double(demoTime));
            return;
        }
    } while (emscripten_get_now() - started < fixedBudgetMs);
    present();
}

std::string inMediaFolder(const char* file) { return std::string(mediaFolder) + "/" + file; }

}  // namespace

extern "C" {

// The media files the page fetches into Media/, by index (null past the
// last), in the media table's order.
EMSCRIPTEN_KEEPALIVE const char* murkwen_media_file(int index) {
    return index >= 0 && index < media::fileCount ? media::allFiles[index] : nullptr;
}

// Plays begun after this call are gentle (1) or not (0).
EMSCRIPTEN_KEEPALIVE void murkwen_set_gentle(int on) { gentleMode = on != 0; }

// Decodes the picture Media/`name` now, as it arrives, so the first play's
// start finds it decoded (the cache keeps this reference for good).
EMSCRIPTEN_KEEPALIVE void murkwen_decode_picture(const char* name) { loadCachedPicture(inMediaFolder(name).c_str()); }

// A fresh play (pictures loaded once, effects built anew, screen black)
// seeded with `seed`.
EMSCRIPTEN_KEEPALIVE void murkwen_begin(unsigned seed) {
    play.reset();
    play.reset(new Play(seed));
}

// Draws the frame for `demoTime` and returns its RGBA bytes.
EMSCRIPTEN_KEEPALIVE const Uint8* murkwen_draw(int demoTime) {
    play->drawFrame(demoTime);
    return canvas.convert(play->screen);
}

// The frame loop in real time, paced by requestAnimationFrame and the pacer.
EMSCRIPTEN_KEEPALIVE void murkwen_run_real_time() {
    pacer = FramePacer(frameCeiling);
    emscripten_set_main_loop(realTimeFrame, 0, 0);
}

// New frames a second at most from the next real-time run on (0: one every
// animation frame). False, changing nothing, for a value out of range.
EMSCRIPTEN_KEEPALIVE int murkwen_set_frame_ceiling(int ceiling) {
    if (ceiling < 0 || ceiling > FramePacer::highestCeiling) return 0;
    frameCeiling = ceiling;
    return 1;
}

// The frame loop in fixed steps of `step` ms up to the first frame at or
// after demo time `until`. Returns 0, and runs nothing, when that frame would
// lie past the latest demo time (or step < 1).
EMSCRIPTEN_KEEPALIVE int murkwen_run_fixed_step(int step, int until) {
    if (step < 1 || until < 0 || (until + step - 1LL) / step * step > latestDemoTime) return 0;
    fixedRun = {step, until, 0};
    emscripten_set_main_loop(fixedStepFrame, 0, 0);
    return 1;
}

// The scene (1-15) that `demoTime` falls in.
EMSCRIPTEN_KEEPALIVE int murkwen_scene_at(int demoTime) { return SceneTimeline::sceneAt(demoTime); }

// Demo time at which the script's last scene begins, ms.
EMSCRIPTEN_KEEPALIVE int murkwen_last_scene_start() { return script::startOf(script::sceneCount); }

// Ends the frame loop; the last frame stays on the canvas.
EMSCRIPTEN_KEEPALIVE void murkwen_stop() { emscripten_cancel_main_loop(); }

// The music's file name inside the media folder.
EMSCRIPTEN_KEEPALIVE const char* murkwen_music_file() { return media::musicFile; }

// The music, decoded piece by piece as its bytes arrive, into planar float
// samples (see MusicDecoder.h): the page writes each block of bytes at
// murkwen_music_room(n), says murkwen_music_append(n), and reads pieces.
EMSCRIPTEN_KEEPALIVE unsigned char* murkwen_music_room(int bytes) { return music.room(bytes); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_append(int bytes) { music.append(bytes); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_finish() { music.finish(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_read() { return music.read(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_ended() { return music.ended() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int murkwen_music_channels() { return music.channels(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_rate() { return music.rate(); }
EMSCRIPTEN_KEEPALIVE const float* murkwen_music_samples(int channel) { return music.samples(channel); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_reset() { music.reset(); }
}
