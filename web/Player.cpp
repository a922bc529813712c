// The browser program: the show drawn into an off-screen 640 x 480 screen,
// each finished frame handed to the page's canvas as RGBA bytes. The page
// (page/player.js) fetches the media into the in-memory file system, owns
// the sound (Web Audio), the animation frames and the state shown to the
// user; this file owns the show.
//
// One call per animation frame, murkwen_frame(now, showTime): in real time
// the frame pacer says whether this animation frame gets a new frame (at
// most 60 a second, or the page's ?fps=, on any display); one that does
// draws the frame for `showTime` (the music's position) and returns its
// bytes, the others return null and the canvas keeps the last frame. A
// fixed-step play (demo times 0, step, 2 step, ..., every one drawn, as the
// effects keep state) is the same call in a loop, with the pacer off.
//
// The show is played by the off-screen player (show/OffscreenPlayer.h), as
// in the capture tool: its clock's `ticks` equal demo time and the random
// numbers come from the show's own generator (draw/GlibcRandom.h), the same
// as the native players', so a seed and a schedule give the capture tool's
// frames.
//
// What the page needs to know of the show (the screen's size, the music's
// end and the loop moment, the scenes and their titles, the limits of demo
// time and of the frame ceiling) it reads once, from murkwen_facts().
#include "effects/Credits.h"
#include "effects/StoryScroller.h"
#include "media/MediaManifest.h"
#include "show/FramePacer.h"
#include "show/OffscreenPlayer.h"
#include "show/SceneTimeline.h"
#include "show/Script.h"
#include "web/CanvasFrame.h"
#include "web/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The show's demo time is 32 bits: no frame lies past this.
constexpr long long latestDemoTime = 2147483647;  // milliseconds

// One play of the show after another, with the pictures the page hands over:
// the start-up (pictures, effects) at the first begin, the show started again
// (from the eyes, or from a moment) at each one after. Made at its first need,
// which may be the gentle mode's switch before any play.
std::unique_ptr<OffscreenPlayer> player;
OffscreenPlayer& thePlayer() {
    if (!player) player.reset(new OffscreenPlayer(media::folder, loadCachedPicture));
    return *player;
}

CanvasFrame canvas;
std::vector<unsigned char> arrivingPicture;  // the decoded pixels the page writes in, until handed over
int frameCeiling = FramePacer::defaultCeiling;  // new frames a second at most in real time; 0: none
FramePacer pacer{frameCeiling};                  // the real-time play's
bool paced = true;                               // false: every murkwen_frame draws (fixed step)

std::string inMediaFolder(const char* file) { return std::string(media::folder) + "/" + file; }

// `text` as a JSON string.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

std::string factsJson() {
    const auto field = [](const char* name, long long value) {
        return std::string("\"") + name + "\":" + std::to_string(value) + ",";
    };
    std::string json = "{";
    json += field("width", CanvasFrame::width);
    json += field("height", CanvasFrame::height);
    json += field("musicEnd", script::musicEnd);
    json += field("closingTail", script::closingTail);
    json += field("showEnd", script::showEnd);
    json += field("latestDemoTime", latestDemoTime);
    json += field("defaultCeiling", FramePacer::defaultCeiling);
    json += field("highestCeiling", FramePacer::highestCeiling);
    json += "\"scenes\":[";
    for (int i = 1; i <= script::sceneCount; ++i) {
        if (i > 1) json += ",";
        json += "{\"start\":" + std::to_string(script::startOf(i)) + ",\"title\":" + quoted(script::scenes[i - 1].title) +
                ",\"flashing\":" + (script::scenes[i - 1].flashing ? "true" : "false") + "}";
    }
    // The story's lines and the credits as the show draws them, for the
    // page's transcript.
    json += "],\"story\":[";
    for (int k = 0; k < StoryScroller::lineCount; ++k) json += (k ? "," : "") + quoted(StoryScroller::storyLines[k]);
    json += "],\"credits\":[";
    for (int r = 0; r < 3; ++r) {
        json += std::string(r ? "," : "") + "{\"role\":" + quoted(Credits::roles[r]) + ",\"names\":[";
        bool first = true;
        for (const Credits::Name& name : Credits::names) {
            if (name.y < Credits::roleRows[r] || (r < 2 && name.y >= Credits::roleRows[r + 1])) continue;
            json += (first ? "" : ",") + quoted(name.text);
            first = false;
        }
        json += "]}";
    }
    return json + "]}";
}

}  // namespace

extern "C" {

// The media files the page fetches into Media/, by index (null past the
// last), in the media table's order.
EMSCRIPTEN_KEEPALIVE const char* murkwen_media_file(int index) {
    return index >= 0 && index < media::fileCount ? media::allFiles[index] : nullptr;
}

// What the page needs to know of the show, as JSON, read once: {width,
// height, musicEnd, closingTail, showEnd, latestDemoTime, defaultCeiling,
// highestCeiling, scenes: [{start, title, flashing}, ...], story: [line, ...],
// credits: [{role, names: [...]}, ...]}, times in milliseconds; the texts as
// the show draws them (blanks included).
EMSCRIPTEN_KEEPALIVE const char* murkwen_facts() {
    static const std::string facts = factsJson();
    return facts.c_str();
}

// The gentle mode: of the plays begun from now on, and of the current one
// from its next frame on.
EMSCRIPTEN_KEEPALIVE void murkwen_set_gentle(int on) { thePlayer().switchGentle(on != 0); }

// A decoded picture arriving: the page writes its pixels (packed rows, as
// the decoding worker gives them) at murkwen_picture_room(bytes), then hands
// it over as media file `index` (see murkwen_media_file) with its size and
// channels (3: RGB, 4: RGBA). A running play takes it at once: it is drawn
// from its time in the script on. Returns 0 when memory was too short.
EMSCRIPTEN_KEEPALIVE unsigned char* murkwen_picture_room(int bytes) {
    arrivingPicture.resize(size_t(bytes));
    return arrivingPicture.data();
}
EMSCRIPTEN_KEEPALIVE int murkwen_picture_arrived(int index, int width, int height, int channels) {
    const char* file = murkwen_media_file(index);
    if (!file || width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        arrivingPicture.size() < size_t(width) * height * channels)
        return 0;
    SDL_Surface* picture = pictureSurface(arrivingPicture.data(), width, height, channels);
    arrivingPicture = {};
    keepPicture(inMediaFolder(file).c_str(), picture);
    if (player && player->begun()) player->show().loadMissingPictures();
    return picture ? 1 : 0;
}

// A fresh play seeded with `seed`, from demo time `startMs` (0: the eyes, as
// a fresh start; later, the effects in kind, see Show::restartAt).
// `fixedStep`: every murkwen_frame draws; else the frame pacer picks the
// animation frames that do. The pictures are loaded at the first play only.
// False, beginning nothing, for a start before 0 (or without memory for the
// screen).
EMSCRIPTEN_KEEPALIVE int murkwen_begin(unsigned seed, int startMs, int fixedStep) {
    if (startMs < 0 || !thePlayer().begin(seed, startMs)) return 0;
    paced = !fixedStep;
    pacer = FramePacer(frameCeiling);
    return 1;
}

// The one call of each animation frame (or fixed step): `nowMs` is the
// animation frame's time, `showMs` the demo time to draw should it get a new
// frame. Returns that frame's RGBA bytes, valid until the next call, or null
// when this animation frame keeps the last one (or no play has begun).
EMSCRIPTEN_KEEPALIVE const Uint8* murkwen_frame(double nowMs, double showMs) {
    if (!player || !player->begun()) return nullptr;
    if (paced && !pacer.displayFrame(nowMs)) return nullptr;
    if (!(showMs >= 0)) showMs = 0;  // NaN too
    if (showMs > double(latestDemoTime)) showMs = double(latestDemoTime);
    player->drawFrame(Sint32(showMs));
    return canvas.convert(player->screen());
}

// New frames a second at most from the next play on (0: one every
// animation frame). False, changing nothing, for a value out of range.
EMSCRIPTEN_KEEPALIVE int murkwen_set_frame_ceiling(int ceiling) {
    if (ceiling < 0 || ceiling > FramePacer::highestCeiling) return 0;
    frameCeiling = ceiling;
    return 1;
}

// The scene (1-15) that `demoTime` falls in.
EMSCRIPTEN_KEEPALIVE int murkwen_scene_at(int demoTime) { return SceneTimeline::sceneAt(demoTime); }

// The music's file name inside the media folder.
EMSCRIPTEN_KEEPALIVE const char* murkwen_music_file() { return media::musicFile; }

}
