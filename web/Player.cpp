// The browser program: the show drawn into an off-screen 640 x 480 surface,
// each finished frame handed to the page's canvas as RGBA bytes. The page
// (page/player.js) fetches the media into the in-memory file system, owns
// the sound (Web Audio) and the state shown to the user; this file owns the
// show and the frame loop, which the browser paces with
// requestAnimationFrame.
//
// Two ways to run:
//  - real time: each animation frame asks the page for the demo time (the
//    music's position) and draws that frame;
//  - fixed step: demo times 0, step, 2 step, ... as fast as the browser
//    allows (several per animation frame, every one drawn, as the effects
//    keep state), until the frame for `until` is on the canvas.
#include "web/MusicDecoder.h"
#include "web/WebShow.h"

#include "shell/SceneTimeline.h"

#include <emscripten.h>

#include <memory>

namespace {

std::unique_ptr<WebShow> show;
MusicDecoder music;

// Fixed-step run: the next frame's index and the schedule.
struct FixedRun {
    Sint32 step = 0;    // milliseconds between frames
    Sint32 until = 0;   // demo time of the last frame, milliseconds
    long long next = 0; // index of the next frame to draw
} fixedRun;

// Drawing is given this much of each animation frame in fixed-step mode.
constexpr double fixedBudgetMs = 12;

EM_JS(double, pageDemoTime, (), { return Module.murkwenPage.demoTime(); });
EM_JS(void, pagePresent, (const Uint8* rgba), { Module.murkwenPage.present(rgba); });
EM_JS(void, pageFixedDone, (), { Module.murkwenPage.fixedDone(); });

void present() { pagePresent(show->rgba()); }

void realTimeFrame() {
    show->drawFrame(Sint32(pageDemoTime()));
    present();
}

void fixedStepFrame() {
    const double started = emscripten_get_now();
    do {
        const Sint32 demoTime = Sint32(fixedRun.next * fixedRun.step);
        show->drawFrame(demoTime);
        ++fixedRun.next;
        if (demoTime >= fixedRun.until) {
            emscripten_cancel_main_loop();
            present();
            pageFixedDone();
            return;
        }
    } while (emscripten_get_now() - started < fixedBudgetMs);
    present();
}

}  // namespace

extern "C" {

// Loads the pictures from Media/ in the in-memory file system.
EMSCRIPTEN_KEEPALIVE void murkwen_load_pictures() { WebShow::loadPictures("Media"); }

// A fresh show (effects built anew, screen black) seeded with `seed`.
EMSCRIPTEN_KEEPALIVE void murkwen_begin(unsigned seed) {
    show.reset();
    show.reset(new WebShow(seed));
}

// Draws the frame for `demoTime` and returns its RGBA bytes.
EMSCRIPTEN_KEEPALIVE const Uint8* murkwen_draw(int demoTime) {
    show->drawFrame(demoTime);
    return show->rgba();
}

// The frame loop in real time, paced by requestAnimationFrame.
EMSCRIPTEN_KEEPALIVE void murkwen_run_real_time() { emscripten_set_main_loop(realTimeFrame, 0, 0); }

// The frame loop in fixed steps of `step` ms up to demo time `until`.
EMSCRIPTEN_KEEPALIVE void murkwen_run_fixed_step(int step, int until) {
    fixedRun = {step, until, 0};
    emscripten_set_main_loop(fixedStepFrame, 0, 0);
}

// The scene (1-15) that `demoTime` falls in.
EMSCRIPTEN_KEEPALIVE int murkwen_scene_at(int demoTime) { return SceneTimeline::sceneAt(demoTime); }

// Ends the frame loop; the last frame stays on the canvas.
EMSCRIPTEN_KEEPALIVE void murkwen_stop() { emscripten_cancel_main_loop(); }

// The music, decoded piece by piece into planar float samples.
EMSCRIPTEN_KEEPALIVE int murkwen_music_open(const char* path) { return music.open(path) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int murkwen_music_channels() { return music.channels(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_rate() { return music.rate(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_length() { return music.length(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_read() { return music.read(); }
EMSCRIPTEN_KEEPALIVE const float* murkwen_music_samples(int channel) { return music.samples(channel); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_close() { music.close(); }
}
